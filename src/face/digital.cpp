#include "face/face.h"

#include <algorithm>
#include <cmath>

#include "model/clocktime.h"
#include "model/settings.h"
#include "win/windows.h"
#include "window/tickwell.h"

HFONT NumbersFont = nullptr;
double FitDivisorSeconds = 3.0;
double FitDivisorPlain = 2.0;

void ResetNumbersFont() {
    FitDivisorSeconds = 3.0;
    FitDivisorPlain = 2.0;
    if (NumbersFont) {
        DeleteObject(NumbersFont);
        NumbersFont = nullptr;
    }
}

namespace {

// What was in each context before NumbersFont went in.
struct TFontSlots {
    HGDIOBJ Target = nullptr;
    HGDIOBJ Window = nullptr;
};

TFontSlots SelectNumbersFont(HDC target, HDC dc) {
    TFontSlots old;
    old.Target = SelectObject(target, NumbersFont);
    old.Window = SelectObject(dc, NumbersFont);
    return old;
}

// Fits a new NumbersFont to the text, shrinking it by raising both divisors
// 0.2 at a time. The cap is checked before the fit, so the font made past
// 5.0 stays whether it fits or not: at most eleven fonts after a reset. The
// divisors are never brought down here, so a refit after the tick dropped
// the font can only shrink it.
TFontSlots FitNumbersFont(HDC target, HDC dc, const RECT& r, short w, short h, LPCSTR text,
                          int length) {
    for (;;) {
        const double d = ClockSettings.ShowSeconds ? FitDivisorSeconds : FitDivisorPlain;
        const short height = short(std::trunc(r.right / d));
        NumbersFont = CreateFont(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                 VARIABLE_PITCH | FF_DONTCARE, TypeFace);
        TFontSlots old = SelectNumbersFont(target, dc);
        RECT measured = r;
        DrawText(dc, text, length, &measured, DT_CALCRECT);
        if (FitDivisorSeconds > 5.0 || FitDivisorPlain > 5.0)
            return old;
        if (measured.right - measured.left >= w - 4 || measured.bottom - measured.top >= h - 2) {
            SelectObject(dc, old.Window);
            SelectObject(target, old.Target);
            DeleteObject(NumbersFont);
            NumbersFont = nullptr;
            FitDivisorSeconds += 0.2;
            FitDivisorPlain += 0.2;
            continue;
        }
        return old;
    }
}

} // namespace

// A full paint draws straight onto the window. A tick composes the whole
// face off-screen and copies only the text's band, or only the tail of the
// text that changed, so the digits that stayed never flicker.
void TTickwell::PaintDigitalFace(HDC dc, TPaintMode mode) {
    RECT r;
    GetClientRect(HWindow, &r);
    const short w = short(r.right - r.left);
    const short h = short(r.bottom - r.top);
    const bool tick = mode == TPaintMode::Tick;
    const bool threeD = ClockSettings.ThreeD != 0;

    HDC target = dc;
    HDC mem = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ memBitmap = nullptr;
    if (tick) {
        mem = CreateCompatibleDC(dc);
        bitmap = CreateCompatibleBitmap(dc, r.right, r.bottom);
        memBitmap = SelectObject(mem, bitmap);
        target = mem;
    }

    LOGBRUSH lb;
    lb.lbStyle = BS_SOLID;
    lb.lbColor = ClockColors.Background;
    HBRUSH brush = CreateBrushIndirect(&lb);
    HGDIOBJ oldBrush = SelectObject(target, brush);
    HGDIOBJ oldPen = SelectObject(target, GetStockObject(NULL_PEN));

    DrawBevel(target, short(r.left), short(r.top), w, h, ClockColors.Hilight, ClockColors.Shadow);
    // With the null pen this fills exactly the inside of the frame.
    Rectangle(target, r.left + 2, r.top + 2, r.right - 1, r.bottom - 1);

    // Always formatted with seconds; hidden seconds just end the text early.
    char text[10];
    int length = FormatClockTime(CurrentTime, text, TRUE);
    if (!ClockSettings.ShowSeconds) {
        length -= 3;
        text[length] = '\0';
    }

    SetBkMode(target, TRANSPARENT);
    const TFontSlots oldFonts = NumbersFont ? SelectNumbersFont(target, dc)
                                            : FitNumbersFont(target, dc, r, w, h, text, length);

    constexpr UINT centred = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    if (threeD) {
        RECT up{r.left - 1, r.top - 1, r.right - 1, r.bottom - 1};
        SetTextColor(target, ClockColors.TextHilight);
        DrawText(target, text, length, &up, centred);
        RECT down{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
        SetTextColor(target, ClockColors.TextShadow);
        DrawText(target, text, length, &down, centred);
    }
    RECT centre = r;
    SetTextColor(target, ClockColors.Numbers);
    DrawText(target, text, length, &centre, centred);

    RECT measured = r;
    DrawText(dc, text, length, &measured, DT_CALCRECT);
    const short textWidth = short(measured.right - measured.left);
    short band = short(measured.bottom - measured.top + 1);
    if (threeD)
        band = short(band + 2);

    if (tick) {
        // Two pixels of slack above and below cover the 3D copies.
        const short y = short((r.bottom - band) / 2 - 2);
        if (ChangedChars == -1) {
            BitBlt(dc, 0, y, r.right, short(band + 4), mem, 0, y, SRCCOPY);
        } else {
            // ChangedChars counts characters of the text with seconds; the
            // shorter text lacks its last three.
            int n = ClockSettings.ShowSeconds ? ChangedChars : ChangedChars - 3;
            n = std::clamp(n, 1, length);
            RECT tail = r;
            DrawText(dc, text + length - n, n, &tail, DT_CALCRECT);
            const short tailWidth = short(tail.right - tail.left);
            short x = short((w - textWidth) / 2 + textWidth - tailWidth);
            short copyWidth = tailWidth;
            if (threeD) {
                // The highlight copy of the tail reaches one column left of
                // it and the shadow one column right; copying just the tail
                // would leave an edge of the old digits on the screen.
                x = short(x - 1);
                copyWidth = short(copyWidth + 2);
            }
            BitBlt(dc, x, y, copyWidth, short(band + 4), mem, x, y, SRCCOPY);
            ChangedChars = -1;
        }
    }

    // dc first: in full mode target and dc are one context, and this order
    // leaves that context's own font in it.
    SelectObject(dc, oldFonts.Window);
    SelectObject(target, oldFonts.Target);
    SelectObject(target, oldPen);
    SelectObject(target, oldBrush);
    DeleteObject(brush);
    if (tick) {
        SelectObject(mem, memBitmap);
        DeleteObject(bitmap);
        DeleteDC(mem);
    }
}

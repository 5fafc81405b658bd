#include "face/face.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Where the ink of some characters lies in the current font, in whole
// pixels: Left from each character's pen (negative: ink left of its cell),
// Right from the end of each one's advance (positive: ink right of it),
// Top and Bottom from the top of the text's line (Bottom exclusive).
struct TInk {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
    int LineHeight = 0;
    bool Known = false;
};

TInk InkOf(HDC dc, LPCSTR chars, int count) {
    TInk ink;
    TEXTMETRIC tm;
    if (!GetTextMetrics(dc, &tm))
        return ink;
    ink.LineHeight = tm.tmHeight;
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    for (int i = 0; i < count; ++i) {
        GLYPHMETRICS gm;
        const UINT c = UINT(static_cast<unsigned char>(chars[i]));
        if (GetGlyphOutline(dc, c, GGO_METRICS, &gm, 0, nullptr, &identity) == GDI_ERROR ||
            gm.gmBlackBoxX == 0 || gm.gmBlackBoxY == 0)
            continue;
        const int left = gm.gmptGlyphOrigin.x;
        const int right = left + int(gm.gmBlackBoxX) - gm.gmCellIncX;
        const int top = tm.tmAscent - gm.gmptGlyphOrigin.y;
        const int bottom = top + int(gm.gmBlackBoxY);
        if (!ink.Known) {
            ink = TInk{left, right, top, bottom, tm.tmHeight, true};
            continue;
        }
        ink.Left = std::min(ink.Left, left);
        ink.Right = std::max(ink.Right, right);
        ink.Top = std::min(ink.Top, top);
        ink.Bottom = std::max(ink.Bottom, bottom);
    }
    return ink;
}

// The text the face shows and where its advance lies (client x), set by
// every paint: a tick's copy must also cover what it replaces.
char ShownText[10] = {};
int ShownLength = 0;
int ShownLeft = 0;
int ShownRight = 0;

// How far any digit's or the colon's ink reaches past the text's cells in
// NumbersFont, kept for the font: a tick asks each second. Handles are
// never reused, so a font made anew is never taken for the old one.
const TInk& DigitsInk(HDC dc) {
    static HFONT font = nullptr;
    static TInk ink;
    if (font != NumbersFont) {
        ink = InkOf(dc, "0123456789:", 11);
        font = NumbersFont;
    }
    return ink;
}

// Fits a new NumbersFont to the text, shrinking it by raising both divisors
// 0.2 at a time. The cap is checked before the fit, so the font made past
// 5.0 stays whether it fits or not, unless the text's ink reaches out of
// the face inside the bevel at the top or bottom: a long low window would
// otherwise keep a font five times too tall, its digits cut off at both
// ends. That font shrinks on (a stride near the height that fits, then
// 0.2 at a time) until its ink is within the face or it is a pixel high.
// The divisors are never brought down here, so a refit after the tick
// dropped the font can only shrink it.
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
        int steps = 1;
        if (FitDivisorSeconds > 5.0 || FitDivisorPlain > 5.0) {
            const TInk ink = InkOf(dc, text, length);
            // Where DrawText centres the line; the 3D copies sit a pixel
            // above and below it.
            const int line = (h - int(measured.bottom - measured.top)) / 2;
            const int spread = ClockSettings.ThreeD ? 1 : 0;
            const int inkTop = line + ink.Top - spread;
            const int inkBottom = line + ink.Bottom + spread;
            if (!ink.Known || (inkTop >= 2 && inkBottom <= h - 2) || height <= 1)
                return old;
            // The ink's height follows the font's: the divisor that makes it
            // the face's, less a step for the rounding of both.
            const int face = std::max(1, h - 4);
            const double fitting = d * (inkBottom - inkTop) / face;
            steps = std::max(1, int(std::floor((fitting - d) / 0.2)) - 1);
        } else if (measured.right - measured.left < w - 4 &&
                   measured.bottom - measured.top < h - 2) {
            return old;
        }
        SelectObject(dc, old.Window);
        SelectObject(target, old.Target);
        DeleteObject(NumbersFont);
        NumbersFont = nullptr;
        for (int i = 0; i < steps; ++i) {
            FitDivisorSeconds += 0.2;
            FitDivisorPlain += 0.2;
        }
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
    // The text stays inside the bevel: a font that does not fit (the fit
    // gives up at its cap) or a glyph whose ink passes its cell would
    // otherwise paint over the frame.
    IntersectClipRect(target, r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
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
    SelectClipRgn(target, nullptr);

    RECT measured = r;
    DrawText(dc, text, length, &measured, DT_CALCRECT);
    const short textWidth = short(measured.right - measured.left);
    short band = short(measured.bottom - measured.top + 1);
    if (threeD)
        band = short(band + 2);

    if (tick) {
        // A glyph's ink may reach past its cell (a script face's swash),
        // the old digits' as well as the new ones': the copy reaches as far
        // past the changed characters as any digit or the colon can.
        const TInk& ink = DigitsInk(dc);
        // The text is laid out at fractions of a pixel and smoothed: ink
        // within a pixel of an advance's end may land a pixel past it.
        const short reachLeft = short(std::max(0, 1 - ink.Left));
        const short reachRight = short(std::max(0, ink.Right + 1));
        const short reachUp = short(std::max(0, -ink.Top));
        const short reachDown = short(std::max(0, ink.Bottom - ink.LineHeight));
        // Two pixels of slack above and below cover the 3D copies.
        const short y = short((r.bottom - band) / 2 - 2 - reachUp);
        const short copyHeight = short(band + 4 + reachUp + reachDown);
        const int left = (w - textWidth) / 2; // where DT_CENTER puts the text
        // ChangedChars counts characters of the text with seconds; the
        // shorter text lacks its last three.
        int n = ClockSettings.ShowSeconds ? ChangedChars : ChangedChars - 3;
        n = std::clamp(n, 1, length);
        // A text that moved (its width changed, a kerning pair came or
        // went) changed as a whole.
        if (ChangedChars == -1 || ShownLength != length || ShownLeft != left) {
            BitBlt(dc, 0, y, r.right, copyHeight, mem, 0, y, SRCCOPY);
        } else {
            // The characters before the tail kept their places. The tail
            // begins where they end, nearer where a kerning pair across the
            // junction draws it; the old text's tail, and its end, may lie
            // elsewhere than the new one's.
            RECT part = r;
            DrawText(dc, text, length - n, &part, DT_CALCRECT);
            const int prefixWidth = length > n ? int(part.right - part.left) : 0;
            part = r;
            DrawText(dc, text + length - n, n, &part, DT_CALCRECT);
            const int tailWidth = int(part.right - part.left);
            part = r;
            DrawText(dc, ShownText + length - n, n, &part, DT_CALCRECT);
            const int oldTailWidth = int(part.right - part.left);
            const int from = left + std::min({prefixWidth, textWidth - tailWidth,
                                              ShownRight - left - oldTailWidth});
            const int to = std::max(left + textWidth, ShownRight);
            short x = short(from - reachLeft);
            short copyWidth = short(to - from + reachLeft + reachRight);
            if (threeD) {
                // The highlight copy of the tail reaches one column left of
                // it and the shadow one column right; copying just the tail
                // would leave an edge of the old digits on the screen.
                x = short(x - 1);
                copyWidth = short(copyWidth + 2);
            }
            BitBlt(dc, x, y, copyWidth, copyHeight, mem, x, y, SRCCOPY);
        }
        ChangedChars = -1;
    }
    // What the screen now shows, for the next tick.
    std::memcpy(ShownText, text, sizeof text);
    ShownLength = length;
    ShownLeft = (w - textWidth) / 2;
    ShownRight = ShownLeft + textWidth;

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

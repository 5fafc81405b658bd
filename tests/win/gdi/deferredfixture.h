// A memory bitmap's deferred drawing against drawing at once: the clock's
// kind of picture, steps that draw, copy out and delete, and a fixture
// that plays them both ways.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "gdifixture.h"

namespace deferredtest {

using namespace win::gdi;
using gditest::SamePixels;
using gditest::SurfaceTest;


inline constexpr int W = 90, H = 40;

struct Contexts {
    HDC Src = nullptr;  // where the picture is composed
    HDC Dest = nullptr; // what the copies land on
    HFONT Font = nullptr;
};
using Step = std::function<void(Contexts&)>;

// The kind of picture the clock composes: a filled face, bevel lines of
// two widths, a disc, an XOR line, three coloured copies of a text and an
// opaque one.
inline void Scene(Contexts& r) {
    HBRUSH face = CreateSolidBrush(RGB(0, 128, 128));
    HGDIOBJ oldBrush = SelectObject(r.Src, face);
    HGDIOBJ oldPen = SelectObject(r.Src, GetStockObject(NULL_PEN));
    Rectangle(r.Src, 2, 2, W - 1, H - 1);
    HPEN light = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HPEN dark = CreatePen(PS_SOLID, 2, RGB(64, 64, 64));
    SelectObject(r.Src, light);
    MoveTo(r.Src, 0, H - 1);
    LineTo(r.Src, 0, 0);
    LineTo(r.Src, W - 1, 0);
    SelectObject(r.Src, dark);
    LineTo(r.Src, W - 1, H - 1);
    LineTo(r.Src, 0, H - 1);
    HBRUSH disc = CreateSolidBrush(RGB(200, 40, 40));
    SelectObject(r.Src, disc);
    Ellipse(r.Src, 60, 5, 85, 30);
    SetROP2(r.Src, R2_XORPEN);
    SelectObject(r.Src, light);
    MoveTo(r.Src, 3, 35);
    LineTo(r.Src, 80, 4);
    SetROP2(r.Src, R2_COPYPEN);
    SelectObject(r.Src, oldPen);
    SelectObject(r.Src, oldBrush);
    DeleteObject(light);
    DeleteObject(dark);
    DeleteObject(disc);
    DeleteObject(face);

    HGDIOBJ oldFont = SelectObject(r.Src, r.Font);
    SetBkMode(r.Src, TRANSPARENT);
    const UINT centred = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    RECT up{-1, -1, W - 1, H - 1}, down{1, 1, W + 1, H + 1}, centre{0, 0, W, H};
    SetTextColor(r.Src, RGB(255, 255, 255));
    DrawText(r.Src, "12:34:56", -1, &up, centred);
    SetTextColor(r.Src, RGB(0, 0, 0));
    DrawText(r.Src, "12:34:56", -1, &down, centred);
    SetTextColor(r.Src, RGB(255, 255, 0));
    DrawText(r.Src, "12:34:56", -1, &centre, centred);
    SetBkMode(r.Src, OPAQUE);
    SetBkColor(r.Src, RGB(0, 0, 255));
    RECT corner{4, 26, 40, 38};
    DrawText(r.Src, "Opaque", -1, &corner, DT_SINGLELINE);
    SelectObject(r.Src, oldFont);
}

inline Step Copy(int x, int y, int w, int h) {
    return [=](Contexts& r) { BitBlt(r.Dest, x, y, w, h, r.Src, x, y, SRCCOPY); };
}

inline Step MoreDrawing() {
    return [](Contexts& r) {
        HBRUSH b = CreateSolidBrush(RGB(10, 200, 10));
        RECT fill{20, 10, 50, 20};
        FillRect(r.Src, &fill, b);
        DeleteObject(b);
        HGDIOBJ old = SelectObject(r.Src, r.Font);
        SetTextColor(r.Src, RGB(255, 0, 255));
        SetBkMode(r.Src, TRANSPARENT);
        RECT at{30, 5, W, H};
        DrawText(r.Src, "57", -1, &at, DT_SINGLELINE);
        SelectObject(r.Src, old);
    };
}

// The font goes before anything is copied out.
inline Step DeleteFont() {
    return [](Contexts& r) {
        DeleteObject(r.Font);
        r.Font = nullptr;
    };
}

// More drawing calls than the bitmap keeps before it draws them.
inline Step ManyLines() {
    return [](Contexts& r) {
        SelectObject(r.Src, GetStockObject(BLACK_PEN));
        SetROP2(r.Src, R2_XORPEN);
        for (int i = 0; i < 300; ++i) {
            MoveTo(r.Src, i % W, 0);
            LineTo(r.Src, (i * 7) % W, H - 1);
        }
        SetROP2(r.Src, R2_COPYPEN);
    };
}

inline Step XorLine() {
    return [](Contexts& r) {
        HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(r.Src, pen);
        SetROP2(r.Src, R2_XORPEN);
        MoveTo(r.Src, 5, 35);
        LineTo(r.Src, 85, 3);
        SetROP2(r.Src, R2_COPYPEN);
        SelectObject(r.Src, old);
        DeleteObject(pen);
    };
}

// A face's background without an outline, as the clock fills it inside
// its frame: with the copy pen it sets every pixel of its box.
inline Step Fill(int rop) {
    return [rop](Contexts& r) {
        HBRUSH b = CreateSolidBrush(RGB(30, 60, 90));
        HGDIOBJ oldBrush = SelectObject(r.Src, b);
        HGDIOBJ oldPen = SelectObject(r.Src, GetStockObject(NULL_PEN));
        SetROP2(r.Src, rop);
        Rectangle(r.Src, 6, 4, W - 5, H - 3);
        SetROP2(r.Src, R2_COPYPEN);
        SelectObject(r.Src, oldPen);
        SelectObject(r.Src, oldBrush);
        DeleteObject(b);
    };
}

inline Step Probe(std::vector<COLORREF>& seen, int x, int y) {
    return [&seen, x, y](Contexts& r) { seen.push_back(GetPixel(r.Src, x, y)); };
}

class DeferredTest : public SurfaceTest {
protected:
    // The steps on a memory bitmap (deferred) or on a plain surface (drawn
    // at once); what the copies put on the destination.
    Surface Play(bool deferred, const std::vector<Step>& steps) {
        Surface dest(W, H, 0x123456);
        Surface plain(W, H, 0x000000); // a new bitmap is black as well
        Contexts r;
        r.Dest = CreateSurfaceDC(&dest, POINT{0, 0}, RECT{0, 0, W, H});
        HBITMAP bitmap = nullptr;
        HGDIOBJ own = nullptr;
        if (deferred) {
            r.Src = CreateCompatibleDC(r.Dest);
            bitmap = CreateCompatibleBitmap(r.Dest, W, H);
            own = SelectObject(r.Src, bitmap);
        } else {
            r.Src = CreateSurfaceDC(&plain, POINT{0, 0}, RECT{0, 0, W, H});
        }
        r.Font = CreateFont(-17, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                            "Helvetica");
        for (const Step& step : steps)
            step(r);
        if (deferred) {
            SelectObject(r.Src, own);
            DeleteDC(r.Src);
            DeleteObject(bitmap);
        } else {
            ReleaseSurfaceDC(r.Src);
        }
        if (r.Font)
            DeleteObject(r.Font);
        ReleaseSurfaceDC(r.Dest);
        return dest;
    }
};

inline std::size_t Colours(const Surface& s) {
    std::set<std::uint32_t> colours;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            colours.insert(s.Pixel(x, y));
    return colours.size();
}

} // namespace deferredtest

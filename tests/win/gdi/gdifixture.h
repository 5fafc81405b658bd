// A small white surface with a context on it, and pictures of its pixels
// for comparing in tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/gdi/gdistats.h"
#include "win/gdi/surface.h"
#include "win/windows.h"

namespace gditest {

constexpr std::uint32_t White = 0xFFFFFF;

// One string a row: '.' for a pixel still `background`, else `mark`, or the
// letter that `legend` gives its colour.
struct Legend {
    std::uint32_t Rgb;
    char Letter;
};
inline std::vector<std::string> Picture(const win::gdi::Surface& s,
                                        std::uint32_t background = White,
                                        std::vector<Legend> legend = {}, char mark = '#') {
    std::vector<std::string> rows;
    for (int y = 0; y < s.Height(); ++y) {
        std::string row;
        for (int x = 0; x < s.Width(); ++x) {
            std::uint32_t p = s.Pixel(x, y);
            char c = p == background ? '.' : mark;
            for (const Legend& l : legend)
                if (p == l.Rgb && p != background)
                    c = l.Letter;
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

// The bounding box of every pixel that is not `background`.
inline RECT Ink(const win::gdi::Surface& s, std::uint32_t background = White) {
    RECT r{s.Width(), s.Height(), 0, 0};
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.Pixel(x, y) != background) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.right > r.left ? r : RECT{};
}

inline bool SamePixels(const win::gdi::Surface& a, const win::gdi::Surface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

class SurfaceTest : public ::testing::Test {
protected:
    void Open(int width, int height, std::uint32_t fill = White) {
        Close();
        Pixels = win::gdi::Surface(width, height, fill);
        Dc = win::gdi::CreateSurfaceDC(&Pixels, POINT{0, 0}, RECT{0, 0, width, height});
        ASSERT_NE(Dc, nullptr);
    }
    void SetUp() override {
        Open(8, 6);
        Baseline = win::gdi::LiveObjects(); // the fixture's own context included
    }
    void TearDown() override { Close(); }
    void Close() {
        if (Dc)
            win::gdi::ReleaseSurfaceDC(Dc);
        Dc = nullptr;
    }
    // Selects a new pen, deleting the one this fixture made before.
    void UsePen(int style, int width, COLORREF color) {
        HGDIOBJ old = SelectObject(Dc, CreatePen(style, width, color));
        if (old != GetStockObject(BLACK_PEN))
            DeleteObject(old);
    }

    win::gdi::Surface Pixels;
    HDC Dc = nullptr;
    win::gdi::GdiCounts Baseline;
};

} // namespace gditest

// Fonts made by GDI and what the toolkit made of them, and a fixture that
// measures text on a surface.
#pragma once

#include <string>

#include "gdifixture.h"
#include "win/gdi/objects.h"
#include "win/toolkit/font.h"

namespace texttest {

using gditest::SurfaceTest;

inline HFONT MakeFont(int height, const char* face = "DejaVu Sans", int weight = FW_NORMAL) {
    return CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_DONTCARE, face);
}

inline win::toolkit::ResolvedFont Resolved(HFONT font) {
    return win::toolkit::DescribeFont(win::gdi::ToolkitFontOf(font));
}

class TextTest : public SurfaceTest {
protected:
    // Each call needs a font of its own: the next call swaps it out of Dc and deletes it, so the
    // old handle must not be used after that.
    void UseFont(HFONT font) {
        HGDIOBJ old = SelectObject(Dc, font);
        DeleteObject(old);
    }
    RECT Measure(const char* text, UINT format = DT_SINGLELINE) {
        RECT r{10, 20, 10, 20};
        // DT_CALCRECT draws nothing and sets r to the text's extent.
        int height = DrawText(Dc, text, -1, &r, format | DT_CALCRECT);
        EXPECT_EQ(height, r.bottom - r.top) << text;
        return r;
    }
    int Width(const char* text, UINT format = DT_SINGLELINE) {
        RECT r = Measure(text, format);
        return r.right - r.left;
    }
};

} // namespace texttest

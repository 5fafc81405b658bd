// The program's clip: IntersectClipRect narrows what a context draws on,
// SelectClipRgn(NULL) lifts it back to the clip the context came with.
#include "gdifixture.h"

#include "win/gdi/objects.h"

using namespace win::gdi;
using gditest::Ink;
using gditest::SurfaceTest;

namespace {

class ClipTest : public SurfaceTest {
protected:
    // Fills the whole logical area with black and returns where it landed.
    RECT FillAll() {
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
        RECT all{-100, -100, 200, 200};
        FillRect(Dc, &all, brush);
        DeleteObject(brush);
        return Ink(Pixels);
    }
    static bool Same(const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

// A context opened with an origin of (10, 5) and a clip of its own; the
// program's rectangles are logical.
TEST_F(ClipTest, NarrowsWithinTheClipTheContextCameWithAndLiftsBackToIt) {
    struct TCase {
        const char* Name;
        RECT Program; // logical
        int Result;
        RECT Filled; // surface
    };
    const TCase cases[] = {
        {"inside", {2, 3, 12, 9}, SIMPLEREGION, {12, 8, 22, 14}},
        {"across the context's edge", {-20, -20, 5, 5}, SIMPLEREGION, {10, 5, 15, 10}},
        {"outside", {50, 50, 60, 60}, NULLREGION, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Close();
        Pixels = Surface(60, 40, gditest::White);
        Dc = CreateSurfaceDC(&Pixels, POINT{10, 5}, RECT{10, 5, 40, 30});
        EXPECT_EQ(
            IntersectClipRect(Dc, c.Program.left, c.Program.top, c.Program.right, c.Program.bottom),
            c.Result);
        EXPECT_TRUE(Same(FillAll(), c.Filled));
        EXPECT_EQ(SelectClipRgn(Dc, nullptr), SIMPLEREGION);
        EXPECT_TRUE(Same(FillAll(), (RECT{10, 5, 40, 30}))) << "not back to the context's clip";
    }
}

TEST_F(ClipTest, ClipsTextAndNarrowsTwice) {
    Open(80, 40);
    HFONT font = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, "DejaVu Sans");
    HGDIOBJ old = SelectObject(Dc, font);
    IntersectClipRect(Dc, 2, 2, 78, 38);
    IntersectClipRect(Dc, 10, 0, 70, 30);
    // Opaque: the text's cell, wider and taller than the surface, fills it.
    SetBkColor(Dc, RGB(0, 0, 0));
    RECT r{0, 0, 80, 40};
    DrawText(Dc, "WWWW", -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    const RECT ink = Ink(Pixels);
    EXPECT_TRUE(Same(ink, (RECT{10, 2, 70, 30})))
        << ink.left << "," << ink.top << " " << ink.right << "," << ink.bottom;
    SelectObject(Dc, old);
    DeleteObject(font);
}

// A memory context's clip is its bitmap's bounds, whichever bitmap is in it.
TEST_F(ClipTest, AMemoryContextLiftsBackToItsBitmap) {
    HDC mem = CreateCompatibleDC(Dc);
    HBITMAP bitmap = CreateCompatibleBitmap(Dc, 20, 10);
    HGDIOBJ old = SelectObject(mem, bitmap);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 0));
    RECT all{0, 0, 20, 10};
    SelectClipRgn(mem, nullptr);
    FillRect(mem, &all, white);
    IntersectClipRect(mem, 0, 0, 5, 5);
    FillRect(mem, &all, brush);
    EXPECT_EQ(GetPixel(mem, 4, 4), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mem, 5, 4), COLORREF(0xFFFFFFFF)) << "outside the clip: CLR_INVALID";
    EXPECT_EQ(SelectClipRgn(mem, nullptr), SIMPLEREGION);
    EXPECT_EQ(GetPixel(mem, 5, 4), RGB(255, 255, 255));
    FillRect(mem, &all, brush);
    EXPECT_EQ(GetPixel(mem, 19, 9), RGB(0, 0, 0));
    EXPECT_EQ(SelectClipRgn(mem, HRGN(reinterpret_cast<void*>(1))), ERROR)
        << "no regions are made here";
    DeleteObject(brush);
    DeleteObject(white);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
}

} // namespace

// Drawing on a surface of scale 2 (a screen of device pixel ratio 2): the
// program's coordinates stay as they are, and what has no finer detail to
// show comes out as the unscaled picture in 2 x 2 blocks, while slopes,
// curves and text use the device pixels in between.
#include "scaledfixture.h"

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "win/gdi/objects.h"

using namespace win::gdi;
using gditest::White;
using namespace scaledtest;

namespace {

// Makes a pen current for the length of draw. The old pen goes back before the new one is deleted,
// since GDI objects must not be deleted while a DC has them selected. Because draw has returned by
// then, callers may capture their locals by reference.
void WithPen(HDC dc, int style, int width, COLORREF color, const std::function<void()>& draw) {
    HPEN pen = CreatePen(style, width, color);
    HGDIOBJ old = SelectObject(dc, pen);
    draw();
    SelectObject(dc, old);
    DeleteObject(pen);
}

// Follows the same order as WithPen. The two nest freely, because selecting a brush leaves the
// DC's pen alone.
void WithBrush(HDC dc, COLORREF color, const std::function<void()>& draw) {
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ old = SelectObject(dc, brush);
    draw();
    SelectObject(dc, old);
    DeleteObject(brush);
}

// The end pixel is left out, as LineTo does: from (1,1) to (15,1) covers x = 1 to 14. The current
// position stays at the end, so a following LineTo carries on from there.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveTo(dc, x0, y0);
    LineTo(dc, x1, y1);
}

// Name becomes part of the generated test's name, so it has to be unique in its suite and made of
// letters and digits. PrintTo makes a failure show that name instead of the raw bytes of the
// struct.
struct BlockCase {
    const char* Name;
    std::function<void(HDC)> Draw;
    friend void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.Name; }
};

class AxisAligned : public ScaledTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(AxisAligned, IsTheUnscaledPictureInBlocksAndTouchesTheSamePixels) {
    DrawBoth(GetParam().Draw);
    EXPECT_EQ(BlockMismatches(), 0);
    EXPECT_EQ(MixedBlocks(), 0);
    // The touched rectangles are in logical pixels at both scales, so they are compared without a
    // factor S.
    EXPECT_EQ(FineTouched.left, PlainTouched.left);
    EXPECT_EQ(FineTouched.top, PlainTouched.top);
    EXPECT_EQ(FineTouched.right, PlainTouched.right);
    EXPECT_EQ(FineTouched.bottom, PlainTouched.bottom);
    EXPECT_FALSE(IsEmpty(PlainTouched)) << "the case draws nothing";
}

// Each case keeps to edges parallel to the axes. A slope or a curve drawn straight onto the scaled
// surface would give mixed blocks and fail the suite.
const BlockCase AxisAlignedCases[] = {
    {"FillRectCutByTheClip",
     [](HDC dc) {
         HBRUSH b = CreateSolidBrush(Blue);
         RECT r{-3, 1, 30, 5};
         FillRect(dc, &r, b);
         DeleteObject(b);
     }},
    {"RectangleWithPenAndBrush",
     [](HDC dc) { WithBrush(dc, Blue, [&] { Rectangle(dc, 2, 1, 12, 9); }); }},
    {"RectangleWithoutPenStopsShortRightAndBottom",
     [](HDC dc) {
         // Without a pen the fill covers x = 2 to 10 and y = 1 to 7. The missing column and row
         // must be whole logical pixels; one device pixel short would leave half-filled blocks.
         HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_PEN));
         WithBrush(dc, Blue, [&] { Rectangle(dc, 2, 1, 12, 9); });
         SelectObject(dc, old);
     }},
    {"RectangleWithAWidePenCentredOnItsEdge",
     [](HDC dc) {
         // A width of 3 reaches one logical pixel to each side of the edge: the left side at x = 4
         // covers x = 3 to 5, six device pixels.
         WithPen(dc, PS_SOLID, 3, Red,
                 [&] { WithBrush(dc, Blue, [&] { Rectangle(dc, 4, 3, 14, 10); }); });
     }},
    {"InsideFrameRectangleWithAWidePen",
     [](HDC dc) { WithPen(dc, PS_INSIDEFRAME, 2, Red, [&] { Rectangle(dc, 4, 3, 14, 10); }); }},
    {"HorizontalAndVerticalThinLinesStopBeforeTheirEnds",
     [](HDC dc) {
         Line(dc, 1, 1, 15, 1);
         Line(dc, 3, 2, 3, 11);
         // Covers x = 12 down to 6. The pixel left out is the one at the end of the stroke, not
         // the rightmost one, so direction matters.
         Line(dc, 12, 10, 5, 10); // leftward
     }},
    {"HorizontalAndVerticalWideLines",
     [](HDC dc) {
         // An even width has no middle pixel, so the extra one must fall on the same side at both
         // scales or the blocks would not match.
         WithPen(dc, PS_SOLID, 2, Red, [&] {
             Line(dc, 1, 4, 15, 4);
             Line(dc, 8, 1, 8, 12);
         });
         WithPen(dc, PS_SOLID, 3, Blue, [&] { Line(dc, 2, 9, 18, 9); });
     }},
    {"BevelOfInsideFrameLines",
     [](HDC dc) {
         WithPen(dc, PS_INSIDEFRAME, 1, Red, [&] {
             Line(dc, 2, 10, 2, 2);
             // Continues from (2,2), where the first stroke ended without drawing it. This stroke
             // paints that corner as its own first pixel.
             LineTo(dc, 14, 2);
         });
     }},
    {"XorLineOverAFillAndAnXorRectangle",
     [](HDC dc) {
         HBRUSH b = CreateSolidBrush(Blue);
         RECT r{2, 2, 10, 8};
         FillRect(dc, &r, b);
         DeleteObject(b);
         // XOR shows up pixels painted twice. The line at y = 4 crosses the rectangle's sides at x
         // = 6 and x = 13, where the two strokes cancel and the colour beneath returns. Over white
         // the yellow pen gives blue.
         SetROP2(dc, R2_XORPEN);
         WithPen(dc, PS_SOLID, 1, RGB(255, 255, 0), [&] {
             Line(dc, 0, 4, 16, 4);
             // With no brush the rectangle changes just its frame; a selected brush would be
             // combined with the interior as well.
             HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_BRUSH));
             Rectangle(dc, 6, 1, 14, 7);
             SelectObject(dc, old);
         });
     }},
    {"BlitFromACompatibleMemoryBitmap",
     [](HDC dc) {
         HDC mem = CreateCompatibleDC(dc);
         HBITMAP bitmap = CreateCompatibleBitmap(dc, 10, 8);
         HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
         HBRUSH b = CreateSolidBrush(Blue);
         RECT r{0, 0, 10, 8};
         FillRect(mem, &r, b);
         DeleteObject(b);
         Line(mem, 1, 1, 9, 1);
         BitBlt(dc, 3, 2, 10, 8, mem, 0, 0, SRCCOPY);
         // From (6,4) the 10 x 8 bitmap has 4 x 4 pixels left of the 5 x 5 asked for. The column
         // and row without a source must come out alike at both scales, in the picture and in the
         // touched rectangle.
         BitBlt(dc, 12, 0, 5, 5, mem, 6, 4, SRCCOPY); // partly outside the source
         SelectObject(mem, oldBitmap);
         DeleteObject(bitmap);
         DeleteDC(mem);
     }},
    {"BlitWithinTheSameSurfaceOverlapping",
     [](HDC dc) {
         Line(dc, 2, 2, 12, 2);
         WithPen(dc, PS_SOLID, 2, Red, [&] { Line(dc, 2, 4, 2, 9); });
         // Source and target overlap, shifted by (1,1). The pixel at (2,2) lands on (3,3), whose
         // old value is itself due at (4,4), so a plain copy from the top left would smear the
         // lines.
         BitBlt(dc, 3, 3, 12, 8, dc, 2, 2, SRCCOPY);
     }},
};

INSTANTIATE_TEST_SUITE_P(Scale2, AxisAligned, ::testing::ValuesIn(AxisAlignedCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScaledTest, ASlopedLineUsesTheDevicePixelsAlongItsLogicalPath) {
    DrawBoth([](HDC dc) { Line(dc, 0, 0, 17, 6); });
    EXPECT_GT(MixedBlocks(), 0) << "the slope is drawn in 2 x 2 blocks";
    // Every device pixel drawn lies on or next to a pixel of the unscaled line.
    int strays = 0;
    for (int y = 0; y < Fine.DeviceHeight(); ++y)
        for (int x = 0; x < Fine.DeviceWidth(); ++x) {
            if (Fine.DevicePixel(x, y) == White)
                continue;
            bool near = false;
            for (int j = -1; j <= 1; ++j)
                for (int i = -1; i <= 1; ++i)
                    near = near || (Plain.Pixel(x / S + i, y / S + j) != White && x / S + i >= 0 &&
                                    y / S + j >= 0);
            strays += near ? 0 : 1;
        }
    EXPECT_EQ(strays, 0);
    // It starts on the start pixel's block, as wide as the pen (one pixel).
    POINT start{Origin.x * S, Origin.y * S};
    EXPECT_NE(Fine.DevicePixel(start.x, start.y), White);
    EXPECT_NE(Fine.DevicePixel(start.x + 1, start.y + 1), White);
    // Two device rows down is the next logical row. A pen of one logical pixel fills two device
    // rows, and at its start the slope has not yet come down that far.
    EXPECT_EQ(Fine.DevicePixel(start.x, start.y + 2), White);
}

struct XorCase {
    int Width;
    POINT From, To;
    friend void PrintTo(const XorCase& c, std::ostream* os) {
        *os << "width " << c.Width << " from (" << c.From.x << "," << c.From.y << ") to ("
            << c.To.x << "," << c.To.y << ")";
    }
};

class XorTwice : public ScaledTest, public ::testing::WithParamInterface<XorCase> {};

// The analog hands are drawn and taken off again with XOR.
TEST_P(XorTwice, RestoresEveryDevicePixel) {
    const XorCase c = GetParam();
    HDC dc = CreateSurfaceDC(&Fine, Origin, Clip);
    // The fill ends at x = 9, so a hand from (10,7) to (2,1) runs over both the fill and the
    // background, and XOR has to restore two colours.
    HBRUSH b = CreateSolidBrush(RGB(0, 128, 128));
    RECT r{0, 0, 10, 14};
    FillRect(dc, &r, b);
    DeleteObject(b);
    // A snapshot of the surface before either line, taken after the fill so that the fill counts
    // as background.
    Surface before = Fine;
    SetROP2(dc, R2_XORPEN);
    HPEN pen = CreatePen(PS_SOLID, c.Width, RGB(255, 0, 255));
    HGDIOBJ old = SelectObject(dc, pen);
    Line(dc, c.From.x, c.From.y, c.To.x, c.To.y);
    bool changed = false;
    for (int y = 0; y < Fine.DeviceHeight() && !changed; ++y)
        for (int x = 0; x < Fine.DeviceWidth() && !changed; ++x)
            changed = Fine.DevicePixel(x, y) != before.DevicePixel(x, y);
    // The ends must come in the same order as before. LineTo leaves out the last pixel, so a
    // stroke drawn backwards would cover a different set of pixels and leave marks at the ends.
    Line(dc, c.From.x, c.From.y, c.To.x, c.To.y);
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseSurfaceDC(dc);
    EXPECT_TRUE(changed) << "the first line drew nothing";
    int wrong = 0;
    for (int y = 0; y < Fine.DeviceHeight(); ++y)
        for (int x = 0; x < Fine.DeviceWidth(); ++x)
            wrong += Fine.DevicePixel(x, y) != before.DevicePixel(x, y) ? 1 : 0;
    EXPECT_EQ(wrong, 0);
}

// The strokes share the start (10,7), like hands on a dial, and vary in width and direction. Those
// to (9,0) and (11,0) are nearly vertical: one pixel across for seven up.
INSTANTIATE_TEST_SUITE_P(Scale2, XorTwice,
                         ::testing::Values(XorCase{1, {10, 7}, {2, 1}},
                                           XorCase{2, {10, 7}, {19, 3}},
                                           XorCase{2, {10, 7}, {9, 0}},
                                           XorCase{3, {10, 7}, {3, 12}},
                                           XorCase{1, {10, 7}, {11, 0}}));

TEST_F(ScaledTest, AnEllipseIsSymmetricSpansItsBoxAndHasAFinerEdge) {
    DrawBoth([](HDC dc) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(NULL_PEN));
        WithBrush(dc, Blue, [&] { Ellipse(dc, 1, 0, 14, 13); });
        SelectObject(dc, old);
    });
    RECT ink = DeviceInk();
    // Without a pen the fill is one logical pixel short right and bottom.
    EXPECT_EQ(ink.left, (Origin.x + 1) * S);
    EXPECT_EQ(ink.top, (Origin.y + 0) * S);
    // The box is 13 logical pixels wide, from 1 to 14, and the fill 12, which makes 24 device
    // pixels.
    EXPECT_EQ(ink.right, (Origin.x + 13) * S);
    EXPECT_EQ(ink.bottom, (Origin.y + 12) * S);
    int asymmetric = 0;
    for (int y = ink.top; y < ink.bottom; ++y)
        for (int x = ink.left; x < ink.right; ++x) {
            std::uint32_t p = Fine.DevicePixel(x, y);
            // Mirrors the column within the ink: the leftmost goes to ink.right - 1. Each unequal
            // pair is counted from both of its sides, which does no harm as the expected count is
            // zero.
            asymmetric += p != Fine.DevicePixel(ink.right - 1 - (x - ink.left), y) ? 1 : 0;
            asymmetric += p != Fine.DevicePixel(x, ink.bottom - 1 - (y - ink.top)) ? 1 : 0;
        }
    EXPECT_EQ(asymmetric, 0);
    // An ellipse enlarged in blocks would also be symmetric and span the box, so this check is
    // what proves the finer edge.
    EXPECT_GT(MixedBlocks(), 0);
}

TEST_F(ScaledTest, AnOutlinedEllipseKeepsItsPenWidthInDevicePixels) {
    DrawBoth([](HDC dc) {
        WithPen(dc, PS_SOLID, 2, Red,
                [&] { WithBrush(dc, Blue, [&] { Ellipse(dc, 2, 1, 18, 13); }); });
    });
    // Across the middle row: red, red and red, red again on the right, blue between.
    int y = (Origin.y + 7) * S;
    int x0 = (Origin.x + 2 - 1) * S; // a wide pen is centred on the box edge
    int reds = 0;
    // DevicePixel gives the surface's own pixel value, so the pen's COLORREF is converted before
    // comparing. GetPixel, in contrast, answers with a COLORREF.
    while (Fine.DevicePixel(x0 + reds, y) == ToRgb(Red))
        ++reds;
    EXPECT_EQ(reds, 2 * S);
    EXPECT_EQ(Fine.DevicePixel(x0 + reds, y), ToRgb(Blue));
}

TEST_F(ScaledTest, GetPixelAndTheTouchedRectangleAreInLogicalPixels) {
    HDC dc = CreateSurfaceDC(&Fine, Origin, Clip);
    HBRUSH b = CreateSolidBrush(Blue);
    RECT r{2, 3, 5, 7};
    FillRect(dc, &r, b);
    DeleteObject(b);
    // The four reads bracket the fill: (2,3) and (4,6) are its first and last pixels, while x = 5
    // and y = 7 are its exclusive right and bottom.
    EXPECT_EQ(GetPixel(dc, 2, 3), Blue);
    EXPECT_EQ(GetPixel(dc, 4, 6), Blue);
    EXPECT_EQ(GetPixel(dc, 5, 6), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 4, 7), RGB(255, 255, 255));
    // Releasing the DC is what yields the touched rectangle. It is in surface coordinates, hence
    // the added Origin, whereas the fill and GetPixel count from the DC's origin.
    RECT touched = ReleaseSurfaceDC(dc);
    EXPECT_EQ(touched.left, 2 + Origin.x);
    EXPECT_EQ(touched.top, 3 + Origin.y);
    EXPECT_EQ(touched.right, 5 + Origin.x);
    EXPECT_EQ(touched.bottom, 7 + Origin.y);
}

// A picture drawn in a compatible bitmap and copied out gives the device
// pixels of the same picture drawn straight onto the surface. A small part
// copied out first is drawn on storage of its own; a copy reaching beyond
// it puts it back into the whole bitmap.
TEST_F(ScaledTest, ACompatibleBitmapBlitsToTheDevicePixelsDrawnDirectly) {
    auto slope = [](HDC dc) {
        // The picture covers its whole area first, so nothing depends on what a new bitmap holds.
        HBRUSH white = CreateSolidBrush(White);
        RECT all{0, 0, W, H};
        FillRect(dc, &all, white);
        DeleteObject(white);
        WithPen(dc, PS_SOLID, 2, Red, [&] { Line(dc, 2, 12, 20, 3); });
    };
    auto face = [](HDC dc) {
        HBRUSH white = CreateSolidBrush(White);
        RECT all{0, 0, W, H};
        FillRect(dc, &all, white);
        DeleteObject(white);
        HBRUSH blue = CreateSolidBrush(Blue);
        RECT r{1, 1, W - 2, H - 2};
        FillRect(dc, &r, blue);
        DeleteObject(blue);
        WithPen(dc, PS_SOLID, 2, Red, [&] { Line(dc, 2, 12, 20, 3); });
        Line(dc, 0, 5, W, 5);
    };
    const struct {
        const char* Name;
        std::function<void(HDC)> Picture;
        std::vector<RECT> Copies; // in order
    } cases[] = {
        {"a slope, all at once", slope, {{0, 0, W, H}}},
        {"a part, then all of it", face, {{4, 2, 13, 8}, {0, 0, W, H}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Fine = Surface(W, H, White, S);
        HDC dc = CreateSurfaceDC(&Fine, POINT{0, 0}, RECT{0, 0, W, H});
        c.Picture(dc);
        ReleaseSurfaceDC(dc);
        // Kept before Fine is replaced by a blank surface for the run through the bitmap.
        Surface direct = Fine;
        Fine = Surface(W, H, White, S);
        dc = CreateSurfaceDC(&Fine, POINT{0, 0}, RECT{0, 0, W, H});
        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, W, H);
        HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
        c.Picture(mem);
        // The order matters: the 9 x 6 part goes out before the whole picture. Source and target
        // positions are equal, so the result lines up with the direct drawing.
        for (const RECT& r : c.Copies)
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, mem, r.left, r.top,
                   SRCCOPY);
        SelectObject(mem, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(mem);
        ReleaseSurfaceDC(dc);
        int wrong = 0;
        for (int y = 0; y < Fine.DeviceHeight(); ++y)
            for (int x = 0; x < Fine.DeviceWidth(); ++x)
                wrong += Fine.DevicePixel(x, y) != direct.DevicePixel(x, y) ? 1 : 0;
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ScaledTest, AnUnscaledBitmapBlitsIntoAScaledSurfaceAsBlocks) {
    DrawBoth([](HDC dc) {
        HDC mem = CreateCompatibleDC(nullptr); // scale 1, whatever the target
        // Made from mem and not from dc, so that the bitmap has scale 1 too. The sloped line is
        // thus turned into pixels at scale 1 and reaches the scaled surface as blocks.
        HBITMAP bitmap = CreateCompatibleBitmap(mem, 9, 7);
        HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
        Line(mem, 0, 0, 9, 7);
        HBRUSH b = CreateSolidBrush(Blue);
        RECT r{4, 0, 9, 3};
        FillRect(mem, &r, b);
        DeleteObject(b);
        BitBlt(dc, 2, 1, 9, 7, mem, 0, 0, SRCCOPY);
        // From (5,3) the 9 x 7 bitmap has 4 x 4 pixels left of the 6 x 6 asked for.
        BitBlt(dc, 14, 3, 6, 6, mem, 5, 3, SRCCOPY);
        SelectObject(mem, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(mem);
    });
    EXPECT_EQ(BlockMismatches(), 0);
}

TEST(SurfaceScale, ChangingTheScaleOrTheSizeKeepsThePicture) {
    Surface s(5, 4, White);
    s.SetPixel(1, 2, 0x123456);
    s.SetPixel(4, 3, 0xABCDEF);
    s.SetScale(2);
    EXPECT_EQ(s.DeviceWidth(), 10);
    EXPECT_EQ(s.DeviceHeight(), 8);
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // Logical (1,2) becomes device columns 2 to 3 and rows 4 to 5; (4,3) becomes columns 8
            // to 9 and rows 6 to 7.
            EXPECT_EQ(s.DevicePixel(2 + i, 4 + j), 0x123456u);
            EXPECT_EQ(s.DevicePixel(8 + i, 6 + j), 0xABCDEFu);
        }
    EXPECT_EQ(s.DevicePixel(4, 4), White);
    // Adds a column and drops the bottom row, and with it the pixel at (4,3). The size is given in
    // logical pixels and the scale stays 2, so the device width becomes 12.
    s.Resize(6, 3, 0x000000);
    EXPECT_EQ(s.DeviceWidth(), 12);
    EXPECT_EQ(s.Pixel(1, 2), 0x123456u);
    EXPECT_EQ(s.DevicePixel(3, 5), 0x123456u);
    EXPECT_EQ(s.Pixel(5, 0), 0x000000u); // new column
    EXPECT_EQ(s.DevicePixel(11, 1), 0x000000u);
    // The blocks are still uniform here, so going back to scale 1 loses nothing.
    s.SetScale(1);
    EXPECT_EQ(s.DeviceWidth(), 6);
    EXPECT_EQ(s.Pixel(1, 2), 0x123456u);
    EXPECT_EQ(s.Pixel(0, 0), White);
}

} // namespace

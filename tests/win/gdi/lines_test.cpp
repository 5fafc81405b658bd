// MoveTo and LineTo: exact pixels, the end point left out, pens of width 1
// and 2, and XOR that undoes itself.
#include "gdifixture.h"

#include <random>

using namespace win::gdi;
using gditest::Picture;
using gditest::SurfaceTest;
using Rows = std::vector<std::string>;

namespace {

class LinesTest : public SurfaceTest {
protected:
    Rows Line(int x0, int y0, int x1, int y1) {
        Open(8, 6);
        UsePen(PS_SOLID, Width, RGB(0, 0, 0));
        MoveTo(Dc, x0, y0);
        LineTo(Dc, x1, y1);
        return Picture(Pixels);
    }
    int Width = 1;
};

TEST_F(LinesTest, ThinLinesStopShortOfTheirEnd) {
    const struct {
        int X0, Y0, X1, Y1;
        Rows Expected;
    } cases[] = {
        {1, 1, 5, 1, {"........", ".####...", "........", "........", "........", "........"}},
        {5, 1, 1, 1, {"........", "..####..", "........", "........", "........", "........"}},
        {2, 0, 2, 4, {"..#.....", "..#.....", "..#.....", "..#.....", "........", "........"}},
        {0, 0, 4, 4, {"#.......", ".#......", "..#.....", "...#....", "........", "........"}},
        {4, 0, 0, 4, {"....#...", "...#....", "..#.....", ".#......", "........", "........"}},
        {0, 0, 6, 3, {"##......", "..##....", "....##..", "........", "........", "........"}},
        {0, 5, 2, 0, {"........", "..#.....", ".#......", ".#......", "#.......", "#......."}},
        {3, 3, 3, 3, {"........", "........", "........", "........", "........", "........"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Line(c.X0, c.Y0, c.X1, c.Y1), c.Expected)
            << c.X0 << "," << c.Y0 << " -> " << c.X1 << "," << c.Y1;
}

TEST_F(LinesTest, WidthTwoSweepsATwoPixelSquare) {
    Width = 2;
    const struct {
        int X0, Y0, X1, Y1;
        Rows Expected;
    } cases[] = {
        {1, 2, 5, 2, {"........", "#####...", "#####...", "........", "........", "........"}},
        {3, 1, 3, 4, {"..##....", "..##....", "..##....", "..##....", "........", "........"}},
        {1, 1, 4, 4, {"##......", "###.....", ".###....", "..##....", "........", "........"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Line(c.X0, c.Y0, c.X1, c.Y1), c.Expected)
            << c.X0 << "," << c.Y0 << " -> " << c.X1 << "," << c.Y1;
}

TEST_F(LinesTest, LineToMovesThePositionEvenWithTheNullPen) {
    SelectObject(Dc, GetStockObject(NULL_PEN));
    MoveTo(Dc, 1, 1);
    EXPECT_TRUE(LineTo(Dc, 5, 4));
    EXPECT_EQ(Picture(Pixels), Picture(Surface(8, 6)));
    SelectObject(Dc, GetStockObject(BLACK_PEN));
    LineTo(Dc, 5, 0);
    EXPECT_EQ(Pixels.Pixel(5, 4), 0u);
    EXPECT_EQ(Pixels.Pixel(5, 1), 0u);
    EXPECT_EQ(Pixels.Pixel(5, 0), gditest::White);
}

// Every pixel of a line is set once, whatever its width: drawn with XOR on
// white it shows the same pixels as drawn with the copy pen, and a second
// XOR takes it off again over any picture.
TEST_F(LinesTest, XorLinesCoverTheirPixelsOnceAndUndoThemselves) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-5, 45);
    for (int width : {1, 2, 3}) {
        for (int i = 0; i < 60; ++i) {
            int x0 = coordinate(random), y0 = coordinate(random);
            int x1 = coordinate(random), y1 = coordinate(random);
            Open(40, 40);
            UsePen(PS_SOLID, width, RGB(255, 255, 255));
            SetROP2(Dc, R2_XORPEN);
            MoveTo(Dc, x0, y0);
            LineTo(Dc, x1, y1);
            Rows xored = Picture(Pixels);
            Open(40, 40);
            UsePen(PS_SOLID, width, RGB(0, 0, 0));
            MoveTo(Dc, x0, y0);
            LineTo(Dc, x1, y1);
            ASSERT_EQ(xored, Picture(Pixels))
                << "width " << width << ": " << x0 << "," << y0 << " -> " << x1 << "," << y1;

            Surface before(40, 40);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    before.SetPixel(x, y, random() & 0xFFFFFF);
            Pixels = before;
            UsePen(PS_SOLID, width, RGB(0x12, 0xF0, 0x81));
            SetROP2(Dc, R2_XORPEN);
            MoveTo(Dc, x0, y0);
            LineTo(Dc, x1, y1);
            MoveTo(Dc, x0, y0);
            LineTo(Dc, x1, y1);
            ASSERT_TRUE(gditest::SamePixels(before, Pixels))
                << "width " << width << ": " << x0 << "," << y0 << " -> " << x1 << "," << y1;
        }
    }
}

// A wide line wholly inside the clip is swept without a clip test a span;
// one the clip cuts goes span by span. Drawn whole, and again a quarter of
// the surface at a time, a line must come out the same.
TEST_F(LinesTest, WideLinesDrawnWholeOrQuarterByQuarterAgree) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(3, 36);
    const RECT quarters[] = {{0, 0, 20, 20}, {20, 0, 40, 20}, {0, 20, 20, 40}, {20, 20, 40, 40}};
    for (int rop : {R2_COPYPEN, R2_XORPEN}) {
        for (int width : {2, 3, 5}) {
            for (int i = 0; i < 40; ++i) {
                const int x0 = coordinate(random), y0 = coordinate(random);
                const int x1 = coordinate(random), y1 = coordinate(random);
                Surface whole(40, 40), pieces(40, 40);
                auto draw = [&](Surface& on, const RECT& clip) {
                    HDC dc = CreateSurfaceDC(&on, POINT{0, 0}, clip);
                    HPEN pen = CreatePen(PS_SOLID, width, RGB(0x20, 0x90, 0xE0));
                    HGDIOBJ old = SelectObject(dc, pen);
                    SetROP2(dc, rop);
                    MoveTo(dc, x0, y0);
                    LineTo(dc, x1, y1);
                    SelectObject(dc, old);
                    DeleteObject(pen);
                    ReleaseSurfaceDC(dc);
                };
                draw(whole, RECT{0, 0, 40, 40});
                for (const RECT& quarter : quarters)
                    draw(pieces, quarter);
                ASSERT_TRUE(gditest::SamePixels(whole, pieces))
                    << "rop " << rop << ", width " << width << ": " << x0 << "," << y0 << " -> "
                    << x1 << "," << y1;
            }
        }
    }
}

TEST_F(LinesTest, InsideFramePenDrawsLinesLikeASolidOne) {
    Rows solid = Line(0, 5, 7, 1);
    Open(8, 6);
    UsePen(PS_INSIDEFRAME, 1, RGB(0, 0, 0));
    MoveTo(Dc, 0, 5);
    LineTo(Dc, 7, 1);
    EXPECT_EQ(Picture(Pixels), solid);
}

TEST_F(LinesTest, RasterOperations) {
    const struct {
        int Rop;
        std::uint32_t Pen, Before, After;
    } cases[] = {
        {R2_COPYPEN, 0x123456, 0xFF00FF, 0x123456},
        {R2_XORPEN, 0x0F0F0F, 0x00FF33, 0x0FF03C},
        {R2_NOT, 0x123456, 0x00FF33, 0xFF00CC},
        {R2_BLACK, 0x123456, 0x00FF33, 0x000000},
    };
    for (const auto& c : cases) {
        Open(3, 1, c.Before);
        UsePen(PS_SOLID, 1, ToColorRef(c.Pen));
        SetROP2(Dc, c.Rop);
        MoveTo(Dc, 0, 0);
        LineTo(Dc, 2, 0);
        EXPECT_EQ(Pixels.Pixel(1, 0), c.After) << "rop " << c.Rop;
        EXPECT_EQ(Pixels.Pixel(2, 0), c.Before) << "rop " << c.Rop;
    }
}

// A window's context: logical (0, 0) at its origin, nothing outside its clip.
TEST_F(LinesTest, OriginAndClipOfASurfaceContext) {
    Close();
    Pixels = Surface(10, 10);
    Dc = CreateSurfaceDC(&Pixels, POINT{2, 3}, RECT{2, 3, 7, 8});
    MoveTo(Dc, -5, 1);
    LineTo(Dc, 20, 1); // row 4 of the surface, columns 2..6 only
    MoveTo(Dc, 0, -5);
    LineTo(Dc, 0, 20); // column 2, rows 3..7
    Rows expected = {"..........", "..........", "..........", "..#.......", "..#####...",
                     "..#.......", "..#.......", "..#.......", "..........", ".........."};
    EXPECT_EQ(Picture(Pixels), expected);
    RECT touched = ReleaseSurfaceDC(Dc);
    Dc = nullptr;
    EXPECT_EQ(touched.left, 2);
    EXPECT_EQ(touched.top, 3);
    EXPECT_EQ(touched.right, 7);
    EXPECT_EQ(touched.bottom, 8);
}

TEST_F(LinesTest, NothingDrawnNothingTouched) {
    SelectObject(Dc, GetStockObject(NULL_PEN));
    MoveTo(Dc, 0, 0);
    LineTo(Dc, 5, 5);
    RECT touched = ReleaseSurfaceDC(Dc);
    Dc = nullptr;
    EXPECT_GE(touched.left, touched.right);
    EXPECT_FALSE(Pixels.IsDirty());
}

} // namespace

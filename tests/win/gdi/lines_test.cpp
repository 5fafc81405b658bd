// MoveTo and LineTo: exact pixels, the end point left out, pens of width 1
// and 2, and XOR that undoes itself.
#include "gdifixture.h"

#include <algorithm>
#include <random>
#include <string>

#include "win/rect.h"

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

// Lines for the tables below, from (14, 13) by these offsets and back:
// flat, steep, diagonal, straight, and shorter than the wider brushes,
// where most steps are the brush's ends, under fewer points than its width.
const POINT Offsets[] = {{20, 3}, {3, 20}, {17, 6}, {5, 19}, {15, 15}, {-10, 10}, {18, 0},
                         {0, 18}, {3, 1},  {1, 3},  {2, 2},  {1, 0},   {0, 1}};

// A picture no pen colour of these tests (each with 0x80 in every channel)
// is found in.
Surface Patterned(int size) {
    Surface s(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            s.SetPixel(x, y, std::uint32_t(x * 0x030507 + y * 0x0B0D11) & 0x7F7F7F);
    return s;
}

// The box of the pixels in which two pictures differ.
RECT Changed(const Surface& a, const Surface& b) {
    RECT r{a.Width(), a.Height(), 0, 0};
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                r = RECT{std::min<LONG>(r.left, x), std::min<LONG>(r.top, y),
                         std::max<LONG>(r.right, x + 1), std::max<LONG>(r.bottom, y + 1)};
    return r;
}

using Marks = std::vector<win::gdi::Damage::LinePiece>;

std::vector<std::string> Described(const Marks& marks) {
    std::vector<std::string> out;
    for (const auto& m : marks)
        out.push_back(std::to_string(m.Rect.left) + "," + std::to_string(m.Rect.top) + " " +
                      std::to_string(m.Rect.right) + "," + std::to_string(m.Rect.bottom) +
                      " drew " + std::to_string(m.Drawn) + (m.Continuing ? " going on" : ""));
    return out;
}

// A line on a patterned surface through a context of `clip`, with what its
// drawing reported to the surface's damage.
struct MarkedLine {
    Surface Pixels;
    Marks Marked;
};
MarkedLine DrawMarked(const RECT& clip, POINT from, POINT to, int width, int rop,
                      std::uint32_t rgb) {
    MarkedLine line{Patterned(40), {}};
    line.Pixels.DamageSink()->RecordLinesForTest(&line.Marked);
    HDC dc = CreateSurfaceDC(&line.Pixels, POINT{0, 0}, clip);
    HPEN pen = CreatePen(PS_SOLID, width, ToColorRef(rgb));
    HGDIOBJ old = SelectObject(dc, pen);
    SetROP2(dc, rop);
    MoveTo(dc, from.x, from.y);
    LineTo(dc, to.x, to.y);
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseSurfaceDC(dc);
    line.Pixels.DamageSink()->RecordLinesForTest(nullptr);
    return line;
}

// A wide line wholly inside the clip is swept a mark's worth of steps at a
// time; one that the clip cuts goes span by span. Cut by a clip that
// leaves off one edge of its box, a line must draw what the swept one
// draws inside the clip, nothing outside it, and report the swept one's
// marks cut to the clip: the same boxes, counts of pixels drawn and
// continuations, which decide what the damage joins.
TEST_F(LinesTest, ALineTheClipCutsDrawsAndMarksAsTheSweptOneDoesInsideTheClip) {
    const RECT whole{0, 0, 40, 40};
    const Surface before = Patterned(40);
    for (int rop : {R2_COPYPEN, R2_XORPEN}) {
        for (int width = 1; width <= 6; ++width) {
            for (const POINT& offset : Offsets) {
                for (bool back : {false, true}) {
                    POINT from{14, 13}, to{14 + offset.x, 13 + offset.y};
                    if (back)
                        std::swap(from, to);
                    SCOPED_TRACE("rop " + std::to_string(rop) + ", width " + std::to_string(width) +
                                 ": " + std::to_string(from.x) + "," + std::to_string(from.y) +
                                 " -> " + std::to_string(to.x) + "," + std::to_string(to.y));
                    const std::uint32_t rgb = 0x80C0E0;
                    const MarkedLine swept = DrawMarked(whole, from, to, width, rop, rgb);
                    const RECT box = Changed(swept.Pixels, before);
                    ASSERT_FALSE(win::IsEmpty(box));
                    // A thin straight line is one span, not pieces of a line.
                    const bool straight = offset.x == 0 || offset.y == 0;
                    ASSERT_EQ(swept.Marked.empty(), width == 1 && straight);
                    const RECT cuts[] = {{box.left + 1, 0, 40, 40},
                                         {0, box.top + 1, 40, 40},
                                         {0, 0, box.right - 1, 40},
                                         {0, 0, 40, box.bottom - 1}};
                    for (const RECT& clip : cuts) {
                        const MarkedLine cut = DrawMarked(clip, from, to, width, rop, rgb);
                        Marks expected;
                        for (const auto& m : swept.Marked) {
                            const RECT r = win::IntersectRect(m.Rect, clip);
                            if (!win::IsEmpty(r))
                                expected.push_back({r, m.Drawn, m.Continuing});
                        }
                        EXPECT_EQ(Described(cut.Marked), Described(expected))
                            << "clip " << clip.left << "," << clip.top << " " << clip.right << ","
                            << clip.bottom;
                        int wrong = 0;
                        for (int y = 0; y < 40; ++y)
                            for (int x = 0; x < 40; ++x) {
                                const bool inside = x >= clip.left && x < clip.right &&
                                                    y >= clip.top && y < clip.bottom;
                                wrong += cut.Pixels.Pixel(x, y) !=
                                         (inside ? swept.Pixels : before).Pixel(x, y);
                            }
                        EXPECT_EQ(wrong, 0) << "pixels differ, clip " << clip.left << ","
                                            << clip.top << " " << clip.right << "," << clip.bottom;
                    }
                }
            }
        }
    }
}

// A wide line is its thin line's points, each under a square brush of the
// pen's width: width / 2 pixels left of and above the point to
// (width - 1) / 2 right of and below it, so an even brush reaches one
// further left and up.
TEST_F(LinesTest, AWideLineIsItsThinLineUnderASquareBrush) {
    for (int width = 2; width <= 6; ++width) {
        const int before = width / 2, after = (width - 1) / 2;
        for (const POINT& offset : Offsets) {
            for (bool back : {false, true}) {
                POINT from{14, 13}, to{14 + offset.x, 13 + offset.y};
                if (back)
                    std::swap(from, to);
                SCOPED_TRACE("width " + std::to_string(width) + ": " + std::to_string(from.x) +
                             "," + std::to_string(from.y) + " -> " + std::to_string(to.x) + "," +
                             std::to_string(to.y));
                Open(40, 40);
                UsePen(PS_SOLID, 1, RGB(0, 0, 0));
                MoveTo(Dc, from.x, from.y);
                LineTo(Dc, to.x, to.y);
                const Rows thin = Picture(Pixels);
                Rows brushed(40, std::string(40, '.'));
                for (int y = 0; y < 40; ++y)
                    for (int x = 0; x < 40; ++x)
                        if (thin[y][x] == '#')
                            for (int v = y - before; v <= y + after; ++v)
                                for (int u = x - before; u <= x + after; ++u)
                                    brushed[v][u] = '#';
                Open(40, 40);
                UsePen(PS_SOLID, width, RGB(0, 0, 0));
                MoveTo(Dc, from.x, from.y);
                LineTo(Dc, to.x, to.y);
                EXPECT_EQ(Picture(Pixels), brushed);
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

// Rectangle, Ellipse and FillRect: where the fill and the outline go.
#include "gdifixture.h"

#include <queue>

using namespace win::gdi;
using gditest::Legend;
using gditest::Picture;
using gditest::SurfaceTest;
using Rows = std::vector<std::string>;

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
// Picture turns surface pixels into letters through this table. The surface holds 0xRRGGBB while a
// COLORREF keeps red in its low byte, so the same red is RGB(255, 0, 0) for the pen and 0xFF0000
// here.
const std::vector<Legend> Colours = {{0xFF0000, 'P'}, {0x0000FF, 'B'}};

class ShapesTest : public SurfaceTest {
protected:
    // Puts a red pen and a blue brush into Dc, or the stock null tools in their place, so that a
    // picture tells outline from fill by colour. It works on whatever context Dc names at that
    // moment, so it has to follow Open.
    void Tools(bool pen, bool brush, int penWidth = 1, int penStyle = PS_INSIDEFRAME) {
        if (pen)
            UsePen(penStyle, penWidth, Red);
        else
            SelectObject(Dc, GetStockObject(NULL_PEN));
        // The new brush is selected before the old one is deleted, because a GDI object must not
        // be deleted while a context still holds it. Repeated calls therefore do not pile up
        // brushes.
        HGDIOBJ old = SelectObject(Dc, brush ? CreateSolidBrush(Blue) : GetStockObject(NULL_BRUSH));
        DeleteObject(old);
    }
};

TEST_F(ShapesTest, RectangleFillAndOutline) {
    // Right and bottom are exclusive: with a pen, 1,1,6,5 covers columns 1 to 5 and rows 1 to 4,
    // which leaves 3 by 2 pixels for the brush. Swapped corners must give the same picture, a 2 by
    // 2 box is all outline, and a box of no width draws nothing.
    const struct {
        bool Pen, Brush;
        int Left, Top, Right, Bottom;
        Rows Expected;
    } cases[] = {
        // Without a pen the fill stops one pixel short on the right and bottom.
        {false,
         true,
         1,
         1,
         5,
         4,
         {"........", ".BBB....", ".BBB....", "........", "........", "........"}},
        {false,
         true,
         0,
         0,
         8,
         6,
         {"BBBBBBB.", "BBBBBBB.", "BBBBBBB.", "BBBBBBB.", "BBBBBBB.", "........"}},
        // With a pen the outline lies on the edge pixels, the fill inside it.
        {true,
         true,
         1,
         1,
         6,
         5,
         {"........", ".PPPPP..", ".PBBBP..", ".PBBBP..", ".PPPPP..", "........"}},
        {true,
         false,
         1,
         1,
         6,
         5,
         {"........", ".PPPPP..", ".P...P..", ".P...P..", ".PPPPP..", "........"}},
        {true,
         true,
         6,
         5,
         1,
         1,
         {"........", ".PPPPP..", ".PBBBP..", ".PBBBP..", ".PPPPP..", "........"}},
        {true,
         true,
         2,
         2,
         4,
         4,
         {"........", "........", "..PP....", "..PP....", "........", "........"}},
        {false,
         false,
         1,
         1,
         6,
         5,
         {"........", "........", "........", "........", "........", "........"}},
        {false,
         true,
         3,
         3,
         3,
         5,
         {"........", "........", "........", "........", "........", "........"}},
    };
    for (const auto& c : cases) {
        Open(8, 6);
        Tools(c.Pen, c.Brush);
        Rectangle(Dc, c.Left, c.Top, c.Right, c.Bottom);
        EXPECT_EQ(Picture(Pixels, gditest::White, Colours), c.Expected)
            << c.Left << "," << c.Top << "," << c.Right << "," << c.Bottom << " pen " << c.Pen
            << " brush " << c.Brush;
    }
}

TEST_F(ShapesTest, WidePens) {
    Open(8, 7);
    Tools(true, true, 2, PS_INSIDEFRAME);
    Rectangle(Dc, 1, 1, 7, 7);
    // The box covers columns and rows 1 to 6. An inside frame of width 2 takes two pixels from
    // each side, so the brush keeps columns 3 and 4 of rows 3 and 4.
    Rows inside = {"........", ".PPPPPP.", ".PPPPPP.", ".PPBBPP.",
                   ".PPBBPP.", ".PPPPPP.", ".PPPPPP."};
    EXPECT_EQ(Picture(Pixels, gditest::White, Colours), inside);
    // A solid pen is centred on the edge pixels instead.
    Open(8, 7);
    Tools(true, true, 2, PS_SOLID);
    Rectangle(Dc, 1, 1, 7, 7);
    // The edge pixels are columns and rows 1 and 6. The two-pixel pen covers each edge and the
    // pixel before it, 0 and 1 on one side and 5 and 6 on the other, so the outline leaves the box
    // at the top left and the fill grows to 3 by 3.
    Rows centred = {"PPPPPPP.", "PPPPPPP.", "PPBBBPP.", "PPBBBPP.",
                    "PPBBBPP.", "PPPPPPP.", "PPPPPPP."};
    EXPECT_EQ(Picture(Pixels, gditest::White, Colours), centred);
}

TEST_F(ShapesTest, XorShapesUndoThemselves) {
    Open(30, 20);
    // The background differs from pixel to pixel, so undoing has to bring back each pixel's own
    // value and not just one flat colour.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            Pixels.SetPixel(x, y, std::uint32_t(x * 0x0811 + y * 0x1300 + 7) & 0xFFFFFF);
    Surface before = Pixels;
    for (int width : {1, 2}) {
        Tools(true, true, width, PS_SOLID);
        SetROP2(Dc, R2_XORPEN);
        Rectangle(Dc, 2, 3, 17, 14);
        Ellipse(Dc, 5, 1, 28, 19);
        // Without this check the comparison below would also pass if nothing had been drawn at
        // all.
        EXPECT_FALSE(gditest::SamePixels(before, Pixels));
        // The shapes overlap, yet they can be repeated in the same order: XOR commutes, so p ^ r ^
        // e ^ r ^ e is p again.
        Rectangle(Dc, 2, 3, 17, 14);
        Ellipse(Dc, 5, 1, 28, 19);
        EXPECT_TRUE(gditest::SamePixels(before, Pixels)) << "pen width " << width;
    }
}

struct Box {
    int Left, Top, Right, Bottom;
};

// The ellipse stays inside its box, touches all four sides of it, and is the
// same mirrored left to right and top to bottom.
void ExpectEllipseFits(const Surface& s, Box box, const char* what) {
    RECT ink = gditest::Ink(s);
    EXPECT_EQ(ink.left, box.Left) << what;
    EXPECT_EQ(ink.top, box.Top) << what;
    EXPECT_EQ(ink.right, box.Right) << what;
    EXPECT_EQ(ink.bottom, box.Bottom) << what;
    for (int y = box.Top; y < box.Bottom; ++y)
        for (int x = box.Left; x < box.Right; ++x) {
            // Right and Bottom are exclusive, hence the minus one: in a box from 3 to 40, column 3
            // mirrors to 39 and column 39 back to 3.
            int mx = box.Left + box.Right - 1 - x, my = box.Top + box.Bottom - 1 - y;
            // A failed ASSERT leaves this helper at the first bad pixel instead of reporting
            // hundreds, but the calling test goes on.
            ASSERT_EQ(s.Pixel(x, y), s.Pixel(mx, y)) << what << " at " << x << "," << y;
            ASSERT_EQ(s.Pixel(x, y), s.Pixel(x, my)) << what << " at " << x << "," << y;
        }
}

TEST_F(ShapesTest, EllipseStaysInItsBoxSymmetric) {
    // The boxes mix odd and even sides, one that starts at the surface's corner, and very small or
    // flat ones, down to a single column.
    const Box boxes[] = {{3, 2, 40, 30},  {0, 0, 41, 41}, {10, 10, 12, 13},
                         {5, 20, 45, 23}, {1, 1, 4, 4},   {20, 2, 21, 30}};
    for (Box b : boxes) {
        Open(50, 45);
        Tools(true, true);
        Ellipse(Dc, b.Left, b.Top, b.Right, b.Bottom);
        ExpectEllipseFits(Pixels, b, "pen");
        Open(50, 45);
        Tools(false, true);
        Ellipse(Dc, b.Left, b.Top, b.Right, b.Bottom);
        // As with Rectangle, a null pen costs one pixel on the right and bottom: 3,2,40,30 must
        // fill 3,2,39,29. The box 20,2,21,30 is one pixel wide, so nothing is left of it and the
        // surface must not even be marked as changed.
        if (b.Right - b.Left > 1 && b.Bottom - b.Top > 1)
            ExpectEllipseFits(Pixels, Box{b.Left, b.Top, b.Right - 1, b.Bottom - 1}, "null pen");
        else
            EXPECT_FALSE(Pixels.IsDirty());
    }
}

TEST_F(ShapesTest, EllipseOutlineIsClosedAndThin) {
    Open(40, 30);
    Tools(true, false);
    Ellipse(Dc, 2, 3, 37, 27);
    // Flood the inside from the centre through 4-neighbours: it never gets out.
    std::vector<std::vector<bool>> seen(30, std::vector<bool>(40, false));
    std::queue<POINT> todo;
    // The box covers columns 2 to 36 and rows 3 to 26, so this is its middle. There is no brush,
    // so the pixel is still white and the flood can start.
    todo.push(POINT{19, 15});
    int inside = 0;
    while (!todo.empty()) {
        POINT p = todo.front();
        todo.pop();
        // The bounds are tested before seen is indexed. A pixel can be queued by several
        // neighbours, and seen makes it count once.
        if (p.x < 0 || p.y < 0 || p.x >= 40 || p.y >= 30 || seen[p.y][p.x])
            continue;
        seen[p.y][p.x] = true;
        if (Pixels.Pixel(p.x, p.y) != gditest::White)
            continue;
        // A white pixel reached on or beyond the box's edge means that the flood has leaked
        // through a gap in the outline.
        ASSERT_TRUE(p.x > 2 && p.x < 36 && p.y > 3 && p.y < 26) << p.x << "," << p.y;
        ++inside;
        todo.push(POINT{p.x + 1, p.y});
        todo.push(POINT{p.x - 1, p.y});
        todo.push(POINT{p.x, p.y + 1});
        todo.push(POINT{p.x, p.y - 1});
    }
    // An ellipse 33 by 22 pixels across the inside has an area of about 570, so 400 leaves room
    // for rounding but catches a flood that stopped early.
    EXPECT_GT(inside, 400);
    // One pixel thin: every outline pixel has a 4-neighbour outside or inside.
    for (int y = 3; y < 27; ++y)
        for (int x = 2; x < 37; ++x)
            if (Pixels.Pixel(x, y) != gditest::White) {
                // The neighbours read lie in columns 1 to 37 and rows 2 to 27, within the 40 by 30
                // surface. A pen pixel enclosed by colour on all four sides is what fails here.
                bool open = Pixels.Pixel(x + 1, y) == gditest::White ||
                            Pixels.Pixel(x - 1, y) == gditest::White ||
                            Pixels.Pixel(x, y + 1) == gditest::White ||
                            Pixels.Pixel(x, y - 1) == gditest::White;
                EXPECT_TRUE(open || x == 2 || x == 36 || y == 3 || y == 26) << x << "," << y;
            }
}

TEST_F(ShapesTest, EllipseWithPenFillsInsideItsOutline) {
    Open(12, 10);
    Tools(true, true);
    Ellipse(Dc, 1, 1, 11, 9);
    Rows pictured = Picture(Pixels, gditest::White, Colours);
    // Brush only strictly inside the outline: each brush pixel's 4-neighbours are pen or brush.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            if (pictured[y][x] == 'B') {
                // The box leaves a border of one pixel around it, so the neighbours of a brush
                // pixel inside the box stay within the picture.
                for (auto [nx, ny] : {std::pair{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}})
                    EXPECT_NE(pictured[ny][nx], '.') << x << "," << y;
            }
    // The picture is indexed by row, then column: these are a pixel near the centre, one on the
    // top edge and one on the left edge.
    EXPECT_EQ(pictured[5][6], 'B');
    EXPECT_EQ(pictured[1][5], 'P');
    EXPECT_EQ(pictured[4][1], 'P');
}

TEST_F(ShapesTest, FillRectFillsHalfOpenAndIgnoresPenAndRop) {
    Open(8, 6);
    HBRUSH brush = CreateSolidBrush(Blue);
    UsePen(PS_SOLID, 1, Red);
    SetROP2(Dc, R2_XORPEN);
    RECT r{1, 2, 4, 5};
    EXPECT_EQ(FillRect(Dc, &r, brush), 1);
    // Under R2_XORPEN a second blue fill would turn the pixels back to white, so the picture below
    // shows that the drawing mode plays no part.
    EXPECT_EQ(FillRect(Dc, &r, brush), 1); // copies, does not combine
    Rows expected = {"........", "........", ".BBB....", ".BBB....", ".BBB....", "........"};
    EXPECT_EQ(Picture(Pixels, gditest::White, Colours), expected);
    // Left equals right here, so the rectangle holds no pixels although it is one row high.
    RECT empty{5, 5, 5, 6};
    FillRect(Dc, &empty, brush);
    EXPECT_EQ(Picture(Pixels, gditest::White, Colours), expected);
    DeleteObject(brush);
}

TEST_F(ShapesTest, GetPixelReadsInsideTheClipOnly) {
    Close();
    Pixels = Surface(6, 6, 0x102030);
    // The clip is in surface coordinates while GetPixel takes coordinates from the origin. So 2,2
    // is surface pixel 3,3, the last one inside the clip, and 3,0 is surface pixel 4,1, outside
    // the clip though still on the surface.
    Dc = CreateSurfaceDC(&Pixels, POINT{1, 1}, RECT{1, 1, 4, 4});
    EXPECT_EQ(GetPixel(Dc, 0, 0), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(GetPixel(Dc, 2, 2), RGB(0x10, 0x20, 0x30));
    // This is CLR_INVALID, which no colour made with RGB can equal because its top byte is set.
    EXPECT_EQ(GetPixel(Dc, 3, 0), 0xFFFFFFFFu);
    EXPECT_EQ(GetPixel(Dc, -1, 0), 0xFFFFFFFFu);
}

} // namespace

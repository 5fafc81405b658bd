/*
 * Checks DrawBevel by drawing into an off-screen bitmap and reading the pixels back as characters.
 * Each test builds a TCanvas, draws light and dark edges on its grey ground, then compares single
 * cells, the full grid or every pixel against ExpectedBevel. The last test looks at the device
 * context and the count of live GDI objects instead of the picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bevelcheck.h"
#include "face/face.h"
#include "win/gdi/gdistats.h"
#include "win/windows.h"

namespace {

// The three colours must stay distinct, since Cell tells edge from ground by exact equality.
constexpr COLORREF Light = RGB(255, 255, 255);
constexpr COLORREF Dark = RGB(0, 0, 0);
constexpr COLORREF Paper = RGB(0x80, 0x80, 0x80);

// A memory context over a bitmap filled with Paper, so that untouched
// pixels show.
class TCanvas {
public:
    TCanvas(int w, int h) : W(w), H(h) {
        Dc = CreateCompatibleDC(nullptr);
        Bitmap = CreateCompatibleBitmap(Dc, w, h);
        OldBitmap = SelectObject(Dc, Bitmap);
        RECT all{0, 0, w, h};
        HBRUSH paper = CreateSolidBrush(Paper);
        FillRect(Dc, &all, paper);
        DeleteObject(paper);
    }
    ~TCanvas() {
        // The bitmap has to leave the context before it is deleted, as GDI does not delete a
        // bitmap that is still selected.
        SelectObject(Dc, OldBitmap);
        DeleteObject(Bitmap);
        DeleteDC(Dc);
    }
    // 'L' light, 'D' dark, '.' untouched, '?' anything else.
    char Cell(int x, int y) const {
        const COLORREF c = GetPixel(Dc, x, y);
        return c == Light ? 'L' : c == Dark ? 'D' : c == Paper ? '.' : '?';
    }
    // Rows run top to bottom, so Grid()[y][x] equals Cell(x, y) and a literal grid reads like the
    // picture.
    std::vector<std::string> Grid() const {
        std::vector<std::string> rows;
        for (int y = 0; y < H; ++y) {
            std::string row;
            for (int x = 0; x < W; ++x)
                row += Cell(x, y);
            rows.push_back(row);
        }
        return rows;
    }
    int W, H;
    HDC Dc;
    HBITMAP Bitmap;
    HGDIOBJ OldBitmap;
};

using facetest::ExpectedBevel;

TEST(DrawBevel, CornersOfTheHundredByFifty) {
    TCanvas canvas(100, 50);
    DrawBevel(canvas.Dc, 0, 0, 100, 50, Light, Dark);
    EXPECT_EQ(canvas.Cell(99, 0), 'L');
    EXPECT_EQ(canvas.Cell(0, 49), 'D');
    EXPECT_EQ(canvas.Cell(1, 48), 'D');
    // The inner right edge starts one row lower, at y = 2, so the inner top edge keeps this
    // corner.
    EXPECT_EQ(canvas.Cell(98, 1), 'L');
    EXPECT_EQ(canvas.Cell(0, 0), 'L');
    EXPECT_EQ(canvas.Cell(99, 49), 'D');
}

struct TBevelCase {
    int CanvasW, CanvasH, X, Y, W, H;
    friend void PrintTo(const TBevelCase& c, std::ostream* os) {
        *os << c.W << " x " << c.H << " at (" << c.X << ", " << c.Y << ") on " << c.CanvasW << " x "
            << c.CanvasH;
    }
};

class DrawBevelTable : public ::testing::TestWithParam<TBevelCase> {};

TEST_P(DrawBevelTable, EveryPixelAsTheFrameTableSays) {
    const TBevelCase& c = GetParam();
    TCanvas canvas(c.CanvasW, c.CanvasH);
    DrawBevel(canvas.Dc, short(c.X), short(c.Y), short(c.W), short(c.H), Light, Dark);
    // The scan covers the whole canvas, not just the rectangle, so a stroke outside the frame
    // fails too.
    for (int py = 0; py < c.CanvasH; ++py)
        for (int px = 0; px < c.CanvasW; ++px)
            ASSERT_EQ(canvas.Cell(px, py), ExpectedBevel(c.X, c.Y, c.W, c.H, px, py))
                << "at (" << px << ", " << py << ")";
}

// The first frame fills its canvas; the others leave a margin: 20 x 12 at (5, 3) covers columns 5
// to 24 and rows 3 to 14 of 40 x 30.
INSTANTIATE_TEST_SUITE_P(Rectangles, DrawBevelTable,
                         ::testing::Values(TBevelCase{100, 50, 0, 0, 100, 50},
                                           TBevelCase{40, 30, 5, 3, 20, 12},
                                           TBevelCase{12, 12, 2, 1, 7, 9}),
                         [](const ::testing::TestParamInfo<TBevelCase>& info) {
                             const TBevelCase& c = info.param;
                             // Gives names such as 20x12At5_3; they must be unique and hold only
                             // letters, digits and underscores.
                             return std::to_string(c.W) + "x" + std::to_string(c.H) + "At" +
                                    std::to_string(c.X) + "_" + std::to_string(c.Y);
                         });

// Tiny rectangles: the inner edges shrink to nothing or fold onto the outer
// ones, and the dark edges still win where they meet the light ones.
TEST(DrawBevel, TinyRectangles) {
    struct TCase {
        int Size;
        std::vector<std::string> Grid;
    };
    // No '.' appears: at size 4 the outer ring takes 12 pixels and the inner one the remaining 4.
    const TCase cases[] = {
        {3, {"LLL", "LLD", "DDD"}},
        {4, {"LLLL", "LLLD", "LDDD", "DDDD"}},
    };
    for (const TCase& c : cases) {
        TCanvas canvas(c.Size, c.Size);
        DrawBevel(canvas.Dc, 0, 0, short(c.Size), short(c.Size), Light, Dark);
        EXPECT_EQ(canvas.Grid(), c.Grid) << c.Size << " x " << c.Size;
    }
}

TEST(DrawBevel, LeavesThePenAsItWasAndNothingBehind) {
    TCanvas canvas(20, 20);
    HPEN mine = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HGDIOBJ original = SelectObject(canvas.Dc, mine);
    // Counted after the canvas and pen exist, so any difference comes from DrawBevel alone.
    const win::gdi::GdiCounts before = win::gdi::LiveObjects();

    DrawBevel(canvas.Dc, 0, 0, 20, 20, Light, Dark);

    const win::gdi::GdiCounts after = win::gdi::LiveObjects();
    EXPECT_EQ(after.Pens, before.Pens);
    EXPECT_EQ(after.Total(), before.Total());
    // SelectObject returns the object it replaces, so this checks the pen and also frees it for
    // deletion.
    EXPECT_EQ(SelectObject(canvas.Dc, original), HGDIOBJ(mine));
    DeleteObject(mine);
}

} // namespace

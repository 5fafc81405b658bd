// Fonts and text: sizes, measuring, centring, prefixes, colours, clipping
// and the ink of each character.
#include "textfixture.h"

#include <cstdio>
#include <set>
#include <string>

#include "win/gdi/objects.h"
#include "win/toolkit/font.h"

using namespace win::gdi;
using gditest::Ink;
using gditest::SurfaceTest;
using namespace texttest;

namespace {

TEST_F(TextTest, HeightsAskForTheEmOrTheCell) {
    // A negative height gives the em size directly, so -37 must resolve to 37 pixels. Zero leaves
    // the choice to the toolkit's default.
    const struct {
        int Height;
        int PixelSize;
    } cases[] = {{-37, 37}, {-9, 9}, {-120, 120}, {0, win::toolkit::DefaultFontPixels}};
    for (const auto& c : cases) {
        HFONT font = MakeFont(c.Height);
        EXPECT_EQ(Resolved(font).PixelSize, c.PixelSize) << c.Height;
        DeleteObject(font);
    }
    // A positive height is the cell: one line of text is that high, give or take one.
    for (int cell : {20, 48}) {
        HFONT font = MakeFont(cell);
        win::toolkit::FontMetrics m = win::toolkit::MetricsOf(ToolkitFontOf(font));
        EXPECT_NEAR(m.Height, cell, 1) << cell;
        // The cell holds ascent and descent together, so the em that fits into it has to come out
        // smaller than the height asked for.
        EXPECT_LT(Resolved(font).PixelSize, cell);
        DeleteObject(font);
    }
}

TEST_F(TextTest, WeightAndItalicReachTheFont) {
    HFONT bold = CreateFont(-20, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
    win::toolkit::ResolvedFont r = Resolved(bold);
    // The font found may be heavier than the weight asked for, so this is a lower bound.
    EXPECT_GE(r.Weight, FW_BOLD);
    EXPECT_TRUE(r.Italic);
    DeleteObject(bold);
}

TEST_F(TextTest, CalcRectGrowsWithTheTextAndTheFont) {
    UseFont(MakeFont(-20));
    RECT r = Measure("12:34");
    // DT_CALCRECT keeps the top left corner it is given and moves only right and bottom, so the
    // size is the difference and not right and bottom themselves.
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 20);
    int small = r.right - r.left;
    int smallHeight = r.bottom - r.top;
    EXPECT_GT(small, 0);
    EXPECT_GE(smallHeight, 20);
    EXPECT_GT(Width("12:34:56"), small);
    EXPECT_EQ(Width("12:34"), small); // the same every time
    EXPECT_EQ(Width(""), 0);
    UseFont(MakeFont(-40));
    // Twice the em need not give exactly twice the width once glyphs are fitted to pixels, so the
    // test asks for more than one and a half times.
    EXPECT_GT(Width("12:34"), small * 3 / 2);
    // The 20 taken off is the top of the measured rectangle, which leaves the height of the line.
    EXPECT_GT(Measure("12:34").bottom - 20, smallHeight * 3 / 2);
    // Selecting the stock font takes the made font out of the context; a font must not be deleted
    // while it is still selected.
    UseFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

TEST_F(TextTest, PrefixesAreNotShown) {
    UseFont(MakeFont(-20));
    EXPECT_EQ(Width("&File"), Width("File"));
    // A doubled ampersand shows as one, so it must be as wide as a single ampersand that
    // DT_NOPREFIX leaves alone.
    EXPECT_EQ(Width("A&&B"), Width("A&B", DT_SINGLELINE | DT_NOPREFIX));
    EXPECT_GT(Width("&File", DT_SINGLELINE | DT_NOPREFIX), Width("File"));
    // Without DT_SINGLELINE each line is measured: the widest wins, heights add up.
    RECT one = Measure("Wide line");
    RECT two = Measure("Wide line\nab", 0);
    EXPECT_EQ(two.right - two.left, one.right - one.left);
    EXPECT_EQ(two.bottom - two.top, 2 * (one.bottom - one.top));
    UseFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

TEST_F(TextTest, PrefixUnderlinesTheNextCharacter) {
    Open(80, 40);
    UseFont(MakeFont(-20));
    SetBkMode(Dc, TRANSPARENT);
    RECT r{0, 0, 80, 40};
    // H has no descender, so an underline has to show below its ink. A letter such as g could hide
    // the difference.
    DrawText(Dc, "H", -1, &r, DT_SINGLELINE);
    RECT plain = Ink(Pixels);
    Open(80, 40);
    UseFont(MakeFont(-20));
    SetBkMode(Dc, TRANSPARENT);
    DrawText(Dc, "&H", -1, &r, DT_SINGLELINE);
    RECT underlined = Ink(Pixels);
    EXPECT_GT(underlined.bottom, plain.bottom);
    EXPECT_EQ(underlined.top, plain.top);
    UseFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

// Centring moves the very same picture by exactly the offsets the
// measurement gives, and the ink of a symmetric text lands in the middle.
TEST_F(TextTest, CentredTextIsCentred) {
    // The text reads the same both ways and its characters are close to symmetric, so the middle
    // of its ink is the middle of its cell.
    const char* text = "H0:0H";
    const int W = 300, H = 120;
    Open(W, H);
    UseFont(MakeFont(-40));
    SetBkMode(Dc, TRANSPARENT);
    RECT corner{0, 0, W, H};
    DrawText(Dc, text, -1, &corner, DT_SINGLELINE);
    // This copy has to be taken before the next Open, which starts a new picture in Pixels. It is
    // the reference for all three shifts.
    Surface atCorner = Pixels;
    RECT size = corner;
    DrawText(Dc, text, -1, &size, DT_SINGLELINE | DT_CALCRECT);
    int tw = size.right - size.left, th = size.bottom - size.top;

    for (int shift : {0, 1, -1}) {
        Open(W, H);
        UseFont(MakeFont(-40));
        SetBkMode(Dc, TRANSPARENT);
        // The shift moves the whole box and keeps its size, so at -1 the box starts outside the
        // surface and the text must still move by exactly one pixel.
        RECT box{shift, shift, W + shift, H + shift};
        DrawText(Dc, text, -1, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        // The division rounds down: a text 101 wide in 300 starts at 99, with the odd pixel left
        // over on the right.
        int dx = (W - tw) / 2 + shift, dy = (H - th) / 2 + shift;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // Each pixel is traced back to where it lay when the text was drawn in the corner.
                // Places left of or above that picture have no source and must be white.
                std::uint32_t want =
                    x - dx >= 0 && y - dy >= 0 ? atCorner.Pixel(x - dx, y - dy) : gditest::White;
                if (x - dx >= W || y - dy >= H)
                    want = gditest::White;
                ASSERT_EQ(Pixels.Pixel(x, y), want) << "shift " << shift << " at " << x << "," << y;
            }
        if (shift == 0) {
            RECT ink = Ink(Pixels);
            // The sum of the two edges is twice the centre, so a tolerance of 2 here allows the
            // centre to be off by one.
            EXPECT_NEAR(ink.left + ink.right, W, 2); // centres within a pixel
            EXPECT_GT(ink.right - ink.left, tw / 2);
        }
    }
    UseFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

TEST_F(TextTest, ColoursModesAndClipping) {
    Close();
    Pixels = Surface(120, 60);
    Dc = CreateSurfaceDC(&Pixels, POINT{10, 10}, RECT{10, 10, 70, 40});
    UseFont(MakeFont(-30));
    SetTextColor(Dc, RGB(0, 0, 255));
    SetBkColor(Dc, RGB(0, 255, 0));
    // The rectangle and the text both reach beyond the context's clip, so it is the clip that has
    // to cut the drawing off.
    RECT r{0, 0, 200, 100};
    DrawText(Dc, "WWWWWWWW", -1, &r, DT_SINGLELINE); // opaque by default
    bool blue = false;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x) {
            std::uint32_t p = Pixels.Pixel(x, y);
            ASSERT_EQ(p >> 24, 0u) << "no alpha left in the surface";
            bool inside = x >= 10 && x < 70 && y >= 10 && y < 40;
            if (!inside) {
                ASSERT_EQ(p, gditest::White) << x << "," << y;
            }
            // Smoothed edges give blends of blue and green; at least one pixel must be covered
            // fully and carry the pure text colour.
            blue = blue || p == 0x0000FF;
        }
    EXPECT_TRUE(blue);
    EXPECT_EQ(Pixels.Pixel(10, 10), 0x00FF00u); // the background of the cell
    RECT touched = ReleaseSurfaceDC(Dc);
    // The handle is no longer valid after the release, so it is cleared before anything else can
    // use it.
    Dc = nullptr;
    // The touched area comes back in surface coordinates and cut to the clip, not as the 200 by
    // 100 rectangle that was passed in.
    EXPECT_EQ(touched.left, 10);
    EXPECT_EQ(touched.top, 10);
    EXPECT_EQ(touched.right, 70);
    EXPECT_EQ(touched.bottom, 40);

    // Transparent: the background stays; the text is clipped to its rectangle too.
    Open(120, 60);
    UseFont(MakeFont(-30));
    SetBkMode(Dc, TRANSPARENT);
    // The surface is 120 wide and the text runs well past column 25, so only the rectangle can
    // stop it there.
    RECT small{5, 5, 25, 50};
    DrawText(Dc, "WWWWWWWW", -1, &small, DT_SINGLELINE);
    RECT ink = Ink(Pixels);
    EXPECT_GE(ink.left, 5);
    EXPECT_LE(ink.right, 25);
    EXPECT_EQ(Pixels.Pixel(5, 5), gditest::White);
    UseFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

TEST_F(TextTest, TextIntoAMemoryBitmap) {
    HDC memory = CreateCompatibleDC(Dc);
    HBITMAP bitmap = CreateCompatibleBitmap(Dc, 100, 40);
    HGDIOBJ own = SelectObject(memory, bitmap);
    HFONT font = MakeFont(-24);
    HGDIOBJ oldFont = SelectObject(memory, font);
    SetTextColor(memory, RGB(255, 255, 255));
    SetBkMode(memory, TRANSPARENT);
    RECT r{0, 0, 100, 40};
    DrawText(memory, "1:00", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    int white = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            white += GetPixel(memory, x, y) == RGB(255, 255, 255);
    EXPECT_GT(white, 20);
    // The context's own font and bitmap go back in first, so that nothing made here is still
    // selected when it is deleted.
    SelectObject(memory, oldFont);
    SelectObject(memory, own);
    DeleteDC(memory);
    DeleteObject(bitmap);
    DeleteObject(font);
    // The count returns to the baseline only if the context, the bitmap and the font are all
    // really gone.
    EXPECT_EQ(LiveObjects().Total(), Baseline.Total());
}

// The black box a glyph's metrics give, placed at the pen of a character
// drawn alone, holds all the ink DrawText puts down for it, and no more
// than a pixel of margin on any side: script and italic faces, whose ink
// passes the advance, as well as upright ones.
TEST_F(TextTest, GlyphMetricsBoxTheInkOfEachCharacter) {
    Open(200, 200);
    SetBkMode(Dc, TRANSPARENT);
    SetTextColor(Dc, RGB(0, 0, 0));
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    // A FIXED lists its fraction before its whole part, so {0, 1} is 1.0 and this matrix leaves
    // the glyph unchanged.
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    for (const char* face : {"DejaVu Sans", "Z003", "DejaVu Serif"}) {
        UseFont(MakeFont(-60, face));
        TEXTMETRIC tm;
        ASSERT_TRUE(GetTextMetrics(Dc, &tm));
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        for (const char c : std::string("0123456789:fjW")) {
            SCOPED_TRACE(::testing::Message() << face << " '" << c << "'");
            RECT all{0, 0, 200, 200};
            // The previous character is wiped out first, or its ink would be counted with this
            // one's.
            FillRect(Dc, &all, white);
            const char text[2] = {c, 0};
            // The cell's top left at (60, 40), centred in a rectangle with
            // room on every side: DrawText clips to its rectangle.
            RECT at{20, 0, 100 + Width(text), 80 + tm.tmHeight};
            DrawText(Dc, text, 1, &at, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
            const RECT ink = Ink(Pixels);
            GLYPHMETRICS gm;
            ASSERT_EQ(GetGlyphOutline(Dc, UINT(c), GGO_METRICS, &gm, 0, nullptr, &identity), 0u);
            EXPECT_EQ(gm.gmCellIncX, Width(text));
            const int left = 60 + gm.gmptGlyphOrigin.x;
            // The glyph origin's y counts upwards from the baseline, which lies tmAscent below the
            // cell's top. With an ascent of 56 and an origin of 44, the box would start at 40 + 56
            // - 44, or 52.
            const int top = 40 + tm.tmAscent - gm.gmptGlyphOrigin.y;
            // The black box sizes are unsigned, so they are cast before being added to a signed
            // corner, which may lie left of the pen.
            const RECT box{left, top, left + int(gm.gmBlackBoxX), top + int(gm.gmBlackBoxY)};
            EXPECT_GE(ink.left, box.left);
            EXPECT_GE(ink.top, box.top);
            EXPECT_LE(ink.right, box.right);
            EXPECT_LE(ink.bottom, box.bottom);
            EXPECT_LE(ink.left - box.left, 1);
            EXPECT_LE(ink.top - box.top, 1);
            EXPECT_LE(box.right - ink.right, 1);
            EXPECT_LE(box.bottom - ink.bottom, 1);
        }
    }
    GLYPHMETRICS gm;
    EXPECT_EQ(GetGlyphOutline(Dc, '1', 2, &gm, 0, nullptr, &identity), GDI_ERROR)
        << "outlines are not given";
    // The brush was only passed to FillRect and never selected, so it can be deleted without
    // putting another in its place.
    DeleteObject(white);
    UseFont(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

} // namespace

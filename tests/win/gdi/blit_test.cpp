// BitBlt between memory and window contexts, clipped on both sides, and the
// rectangle a window's context reports as touched.
#include "gdifixture.h"

using namespace win::gdi;
using gditest::Picture;
using gditest::SurfaceTest;
using gditest::White;
using Rows = std::vector<std::string>;

namespace {

class BlitTest : public SurfaceTest {
protected:
    // A memory context holding a w x h bitmap, filled with colour 0xRRGGBB = (x, y, 1).
    void MakeSource(int w, int h) {
        Memory = CreateCompatibleDC(Dc);
        Bitmap = CreateCompatibleBitmap(Dc, w, h);
        Own = SelectObject(Memory, Bitmap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                RECT r{x, y, x + 1, y + 1};
                HBRUSH b = CreateSolidBrush(RGB(x, y, 1));
                FillRect(Memory, &r, b);
                DeleteObject(b);
            }
    }
    void TearDown() override {
        if (Memory) {
            SelectObject(Memory, Own);
            DeleteDC(Memory);
            DeleteObject(Bitmap);
        }
        SurfaceTest::TearDown();
        // Everything gone, the fixture's own context as well.
        EXPECT_EQ(LiveObjects().Total(), Baseline.Total() - 1);
    }
    HDC Memory = nullptr;
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Own = nullptr;
};

std::uint32_t Source(int x, int y) {
    return ToRgb(RGB(x, y, 1));
}

TEST_F(BlitTest, CopiesAClippedRectangle) {
    const struct {
        int X, Y, W, H, SrcX, SrcY;
        RECT Expected; // destination pixels written, each from (x - X + SrcX, y - Y + SrcY)
    } cases[] = {
        {1, 1, 3, 2, 0, 0, {1, 1, 4, 3}},
        {0, 0, 8, 6, 2, 1, {0, 0, 3, 3}},   // the source ends at 5 x 4
        {-2, -1, 4, 4, 0, 0, {0, 0, 2, 3}}, // the destination starts at 0
        {6, 4, 5, 5, 0, 0, {6, 4, 8, 6}},   // and ends at 8 x 6
        {2, 2, 3, 3, -1, -1, {3, 3, 5, 5}}, // the source starts at 0
        {1, 1, 0, 3, 0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        Open(8, 6);
        MakeSource(5, 4);
        EXPECT_TRUE(BitBlt(Dc, c.X, c.Y, c.W, c.H, Memory, c.SrcX, c.SrcY, SRCCOPY));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                bool inside = x >= c.Expected.left && x < c.Expected.right && y >= c.Expected.top &&
                              y < c.Expected.bottom;
                std::uint32_t want =
                    inside ? Source(x - c.X + c.SrcX, y - c.Y + c.SrcY) : gditest::White;
                ASSERT_EQ(Pixels.Pixel(x, y), want)
                    << "blit " << c.X << "," << c.Y << " " << c.W << "x" << c.H << " from "
                    << c.SrcX << "," << c.SrcY << " at " << x << "," << y;
            }
        RECT touched = ReleaseSurfaceDC(Dc);
        Dc = nullptr;
        if (c.Expected.right > c.Expected.left) {
            EXPECT_EQ(touched.left, c.Expected.left);
            EXPECT_EQ(touched.top, c.Expected.top);
            EXPECT_EQ(touched.right, c.Expected.right);
            EXPECT_EQ(touched.bottom, c.Expected.bottom);
        } else {
            EXPECT_GE(touched.left, touched.right);
        }
        SelectObject(Memory, Own);
        DeleteDC(Memory);
        DeleteObject(Bitmap);
        Memory = nullptr;
    }
}

// Copying from a window's context to a bitmap and back honours both origins and clips.
TEST_F(BlitTest, WindowContextsHonourTheirOriginAndClip) {
    Close();
    Pixels = Surface(10, 8);
    // A "client area" at (2, 1) of 6 x 5 within the window's image.
    Dc = CreateSurfaceDC(&Pixels, POINT{2, 1}, RECT{2, 1, 8, 6});
    MakeSource(10, 10);
    BitBlt(Dc, -1, -1, 20, 20, Memory, 0, 0, SRCCOPY);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) {
            bool inside = x >= 2 && x < 8 && y >= 1 && y < 6;
            ASSERT_EQ(Pixels.Pixel(x, y), inside ? Source(x - 2 + 1, y - 1 + 1) : gditest::White)
                << x << "," << y;
        }
    // Back: reading outside the window context's clip copies nothing.
    RECT black{0, 0, 10, 10};
    FillRect(Memory, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    BitBlt(Memory, 0, 0, 10, 10, Dc, -2, -1, SRCCOPY);
    EXPECT_EQ(GetPixel(Memory, 2, 1), RGB(1, 1, 1)); // logical (0, 0) of Dc
    EXPECT_EQ(GetPixel(Memory, 7, 5), RGB(6, 5, 1)); // logical (5, 4) of Dc
    EXPECT_EQ(GetPixel(Memory, 1, 1), RGB(0, 0, 0)); // outside Dc's clip
    EXPECT_EQ(GetPixel(Memory, 8, 5), RGB(0, 0, 0));
}

TEST_F(BlitTest, OverlappingCopyWithinOneSurface) {
    Open(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            Pixels.SetPixel(x, y, std::uint32_t(y * 16 + x));
    Surface before = Pixels;
    BitBlt(Dc, 1, 1, 4, 4, Dc, 0, 0, SRCCOPY);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x < 5; ++x)
            ASSERT_EQ(Pixels.Pixel(x, y), before.Pixel(x - 1, y - 1)) << x << "," << y;
    before = Pixels;
    BitBlt(Dc, 0, 0, 4, 4, Dc, 2, 1, SRCCOPY);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(Pixels.Pixel(x, y), before.Pixel(x + 2, y + 1)) << x << "," << y;
}

TEST_F(BlitTest, OnlyTheSourceCopyOperation) {
    MakeSource(3, 3);
    EXPECT_FALSE(BitBlt(Dc, 0, 0, 3, 3, Memory, 0, 0, 0x00EE0086));
    EXPECT_EQ(Picture(Pixels), Picture(Surface(8, 6)));
    EXPECT_FALSE(BitBlt(Dc, 0, 0, 3, 3, nullptr, 0, 0, SRCCOPY));
}

// Rectangles as text, for comparing lists of them with a readable message.
std::string Text(const std::vector<RECT>& rects) {
    std::string out;
    for (const RECT& r : rects)
        out += "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom) + "} ";
    return out;
}

// A picture both sides of a copy share: a different colour every pixel.
std::uint32_t Shared(int x) {
    return 0x203040u + std::uint32_t(x) * 0x010305u;
}

// The same, changed in one bit, a different bit from pixel to pixel so
// that a compare that missed a byte of a pixel shows.
std::uint32_t Changed(int x) {
    return Shared(x) ^ (1u << (x % 24));
}

// Pixels [from, to).
std::vector<int> Between(int from, int to) {
    std::vector<int> v;
    for (int i = from; i < to; ++i)
        v.push_back(i);
    return v;
}

// A row of `width` program pixels copied at `at` of row 1 of a window onto
// the same pixels but for the `changed` device pixels of its first device
// row: what the window's damage holds afterwards. Every device pixel must
// then be the band's inside the copy and what it was outside.
std::string DamageOfARowCopy(int scale, int at, int width, const std::vector<int>& changed) {
    Surface window(at + width + 3, 3, White, scale), band(width, 1, White, scale);
    const int n = width * scale;
    for (int j = 0; j < scale; ++j)
        for (int i = 0; i < n; ++i) {
            window.Bits()[std::size_t(scale + j) * window.Stride() + at * scale + i] = Shared(i);
            band.Bits()[std::size_t(j) * band.Stride() + i] = Shared(i);
        }
    for (int i : changed)
        band.Bits()[i] = Changed(i);
    const Surface before = window;
    HDC to = CreateSurfaceDC(&window, POINT{0, 0}, RECT{0, 0, window.Width(), 3});
    HDC from = CreateSurfaceDC(&band, POINT{0, 0}, RECT{0, 0, width, 1});
    EXPECT_TRUE(BitBlt(to, at, 1, width, 1, from, 0, 0, SRCCOPY));
    ReleaseSurfaceDC(to);
    ReleaseSurfaceDC(from);
    auto firstWrong = [&]() -> std::string {
        for (int y = 0; y < window.DeviceHeight(); ++y)
            for (int x = 0; x < window.DeviceWidth(); ++x) {
                const bool inside =
                    y >= scale && y < 2 * scale && x >= at * scale && x < at * scale + n;
                if (window.DevicePixel(x, y) != (inside
                                                     ? band.DevicePixel(x - at * scale, y - scale)
                                                     : before.DevicePixel(x, y)))
                    return std::to_string(x) + "," + std::to_string(y);
            }
        return "";
    };
    EXPECT_EQ(firstWrong(), "") << "the first device pixel copied wrong";
    return Text(window.TakeDamage());
}

// A copy onto a window sends, of each row, the part from its first to its
// last changed pixel: on rows of every width up to a few steps of the
// compare, starting on and off a step, unscaled and on a screen of scale 2
// (where a row's mark covers every program pixel partly changed).
TEST_F(BlitTest, OntoAWindowARowMarksFromItsFirstToItsLastChangedPixel) {
    const struct {
        const char* Name;
        std::vector<int> (*Changed)(int n); // device pixels of a row of n, in order
    } patterns[] = {
        {"none", [](int) { return std::vector<int>{}; }},
        {"the first", [](int) { return Between(0, 1); }},
        {"the last", [](int n) { return Between(n - 1, n); }},
        {"the first two", [](int n) { return Between(0, std::min(2, n)); }},
        {"the last two", [](int n) { return Between(std::max(n - 2, 0), n); }},
        {"both ends",
         [](int n) {
             return n > 1 ? std::vector<int>{0, n - 1} : Between(0, 1);
         }},
        {"one in the middle", [](int n) { return Between(n / 2, n / 2 + 1); }},
        {"two inside",
         [](int n) {
             return std::vector<int>{n / 3, n - 1 - n / 3};
         }},
        {"all but the ends", [](int n) { return Between(1, n - 1); }},
        {"all", [](int n) { return Between(0, n); }},
    };
    for (const int scale : {1, 2})
        for (const int at : {0, 3})
            for (int width = 1; width <= 40; ++width)
                for (const auto& pattern : patterns) {
                    SCOPED_TRACE(std::string(pattern.Name) + ", " + std::to_string(width) +
                                 " wide at " + std::to_string(at) + ", scale " +
                                 std::to_string(scale));
                    const std::vector<int> changed = pattern.Changed(width * scale);
                    std::vector<RECT> want;
                    if (!changed.empty()) {
                        const int first = changed.front(), last = changed.back() + 1;
                        want.push_back(
                            RECT{at + first / scale, 1, at + (last + scale - 1) / scale, 2});
                    }
                    EXPECT_EQ(DamageOfARowCopy(scale, at, width, changed), Text(want));
                }
}

// A copy of several rows marks them in the order it copies them: top to
// bottom, and bottom to top where it copies a window's picture downwards
// within itself. The changed rows lie apart, so that the window's damage
// keeps each row's mark as it came.
TEST_F(BlitTest, OntoAWindowRowsAreMarkedInTheOrderTheyAreCopied) {
    constexpr int W = 23, H = 9;
    // Rows of the picture both sides share but for the spans, [from, to) of
    // each, that the band changes.
    struct Span {
        int Row, From, To;
    };
    auto fill = [](Surface& s, int rows, const std::vector<Span>& spans) {
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < s.Width(); ++x)
                s.SetPixel(x, y, Shared(x));
        for (const Span& span : spans)
            for (int x = span.From; x < span.To; ++x)
                s.SetPixel(x, span.Row, Changed(x));
    };
    {
        // From a bitmap's rows 0..6 onto the window's rows 2..8 at column 1.
        Surface window(W, H), band(W - 2, 7);
        fill(window, H, {});
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < W - 2; ++x)
                band.SetPixel(x, y, Shared(x + 1));
        for (const Span& span : {Span{0, 0, 1}, Span{2, 5, 17}, Span{4, 20, 21}, Span{6, 3, 4}})
            for (int x = span.From; x < span.To; ++x)
                band.SetPixel(x, span.Row, Changed(x + 1));
        HDC to = CreateSurfaceDC(&window, POINT{0, 0}, RECT{0, 0, W, H});
        HDC from = CreateSurfaceDC(&band, POINT{0, 0}, RECT{0, 0, W - 2, 7});
        BitBlt(to, 1, 2, W - 2, 7, from, 0, 0, SRCCOPY);
        ReleaseSurfaceDC(to);
        ReleaseSurfaceDC(from);
        EXPECT_EQ(Text(window.TakeDamage()),
                  Text({{1, 2, 2, 3}, {6, 4, 18, 5}, {21, 6, 22, 7}, {4, 8, 5, 9}}));
    }
    {
        // The window's rows 0..6 two rows down: row 7 takes row 5, row 5
        // takes row 3 before row 3 takes row 1.
        Surface window(W, H);
        fill(window, H, {Span{1, 2, 9}, Span{5, 14, 22}});
        const Surface before = window;
        HDC dc = CreateSurfaceDC(&window, POINT{0, 0}, RECT{0, 0, W, H});
        BitBlt(dc, 0, 2, W, 7, dc, 0, 0, SRCCOPY);
        ReleaseSurfaceDC(dc);
        EXPECT_EQ(Text(window.TakeDamage()), Text({{14, 7, 22, 8}, {14, 5, 22, 6}, {2, 3, 9, 4}}));
        for (int y = 2; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(window.Pixel(x, y), before.Pixel(x, y - 2)) << x << "," << y;
    }
}

// What ReleaseSurfaceDC reports is the bounding box of every drawing call.
TEST_F(BlitTest, TouchedRectangleCoversEveryCall) {
    Close();
    Pixels = Surface(20, 20);
    Dc = CreateSurfaceDC(&Pixels, POINT{3, 3}, RECT{0, 0, 20, 20});
    MoveTo(Dc, 1, 1);
    LineTo(Dc, 4, 1); // surface (4..6, 4)
    RECT r{10, 8, 12, 9};
    FillRect(Dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))); // (13..14, 11)
    RECT touched = ReleaseSurfaceDC(Dc);
    Dc = nullptr;
    EXPECT_EQ(touched.left, 4);
    EXPECT_EQ(touched.top, 4);
    EXPECT_EQ(touched.right, 15);
    EXPECT_EQ(touched.bottom, 12);
    RECT dirty = Pixels.TakeDirty();
    EXPECT_EQ(dirty.left, 4);
    EXPECT_EQ(dirty.right, 15);
    EXPECT_FALSE(Pixels.IsDirty());
}

} // namespace

// BitBlt between memory and window contexts, clipped on both sides, and the
// rectangle a window's context reports as touched.
#include "gdifixture.h"

using namespace win::gdi;
using gditest::Picture;
using gditest::SurfaceTest;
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

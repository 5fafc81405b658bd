// What a window's pushes leave on its screen: the image's pixels, and the
// pixels of the controls inside it untouched.
#include "userfixture.h"

#include "win/gdi/surface.h"
#include "win/toolkit/hidpi.h"
#include "win/toolkit/nativeevents.h"

using usertest::UserTest;

namespace {

void Fill(HWND hwnd, const RECT& r, COLORREF color) {
    HDC dc = GetDC(hwnd);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(hwnd, dc);
}

// Pixels holds the rows one after another, Width entries each, so (10, 10) in an image 60 wide is
// entry 10 * 60 + 10 = 610. Nothing here checks x and y; callers settle the image's size first.
std::uint32_t At(const win::toolkit::PaintedImage& p, int x, int y) {
    return p.Pixels[std::size_t(y) * p.Width + x];
}

class ScreenPush : public UserTest {};

TEST_F(ScreenPush, WhatAWindowDrawsIsWhatItsScreenShows) {
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, 10, 20, 60, 40);
    ASSERT_NE(hwnd, nullptr);
    win::user::PumpMessagesForTest();
    Fill(hwnd, RECT{0, 0, 60, 40}, RGB(255, 255, 255));
    Fill(hwnd, RECT{5, 6, 25, 16}, RGB(200, 10, 30));
    Fill(hwnd, RECT{40, 30, 41, 31}, RGB(1, 2, 3)); // one pixel

    const win::gdi::Surface* image = win::user::ImageOf(hwnd);
    ASSERT_NE(image, nullptr);
    win::toolkit::PaintedImage shown = win::toolkit::ScreenImageForTest(hwnd);
    // Zero width means no picture could be had, so the test skips before At could index an empty
    // one.
    if (shown.Width == 0)
        GTEST_SKIP() << "this platform cannot show a window's screen pixels";
    ASSERT_EQ(shown.Width, image->DeviceWidth());
    ASSERT_EQ(shown.Height, image->DeviceHeight());
    // Mismatches are added up, so a wrong picture gives one failure with a count instead of one
    // for each pixel.
    int wrong = 0;
    for (int y = 0; y < shown.Height; ++y)
        for (int x = 0; x < shown.Width; ++x)
            wrong += At(shown, x, y) != image->DevicePixel(x, y);
    EXPECT_EQ(wrong, 0);
    // A COLORREF keeps red in its low byte, these pixels keep it on top: 200, 10, 30 becomes C8,
    // 0A, 1E.
    EXPECT_EQ(At(shown, 10, 10), 0xC80A1Eu);
    EXPECT_EQ(At(shown, 40, 30), 0x010203u);
}

TEST_F(ScreenPush, APushOnAWindowLeavesTheControlsInsideItOnTheScreen) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 10, 20, 80, 60);
    ASSERT_NE(parent, nullptr);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 20, 10, 30, 20, "Recorder", parent, 7);
    ASSERT_NE(child, nullptr);
    win::user::PumpMessagesForTest();
    // The child has to be drawn first: drawn last, its blue would show even if the parent's push
    // had covered it.
    Fill(child, RECT{0, 0, 30, 20}, RGB(0, 0, 255));
    // The parent's own picture covers the whole of it, the child's place too.
    Fill(parent, RECT{0, 0, 80, 60}, RGB(0, 255, 0));

    win::toolkit::PaintedImage shown = win::toolkit::ScreenImageForTest(parent);
    if (shown.Width == 0)
        GTEST_SKIP() << "this platform cannot show a window's screen pixels";
    ASSERT_GE(shown.Width, 80);
    ASSERT_GE(shown.Height, 60);
    EXPECT_EQ(At(shown, 5, 5), 0x00FF00u) << "the parent's push did not arrive";
    // The child covers x 20 to 49 and y 10 to 29, so (35, 20) is its middle, while (5, 5) above is
    // the parent alone.
    EXPECT_EQ(At(shown, 35, 20), 0x0000FFu) << "the control under the parent's push was covered";
}

} // namespace

// The device pixel ratio of the screen a window is on, as the scale of the
// window's retained image. Qt-free: USER includes it.
#pragma once

#include <cstdint>
#include <vector>

#include "win/types.h"

namespace win::toolkit {

// Device pixels per program pixel for the window's image: the ratio of its
// screen (the primary one before it has a widget), rounded to a whole
// number from 1 to gdi::MaxSurfaceScale. Whole numbers keep every program
// pixel a square block of device pixels, which lines and fills need to stay
// crisp; a ratio such as 1.5 is drawn at 2 and scaled down by the toolkit.
// USER asks at every resize of the image and when the window goes to
// another screen. The icon drawn while minimized always has scale 1.
int DeviceScaleOf(HWND hwnd);

// Tests: every window's scale from now on, 0 for the screen's again.
void SetDeviceScaleForTest(int scale);

// Tests: the window's widget as the toolkit paints it on its screen:
// device pixels (0x00RRGGBB, rows top to bottom) and the ratio used.
struct PaintedImage {
    int Width = 0;
    int Height = 0;
    double Ratio = 0;
    std::vector<std::uint32_t> Pixels;
};
PaintedImage PaintedImageForTest(HWND hwnd);
// Tests: what the window's screen holds for it now, as last pushed or
// painted there (empty where the platform cannot say).
PaintedImage ScreenImageForTest(HWND hwnd);
// The ratio the toolkit gives the primary screen.
double ScreenRatioForTest();

} // namespace win::toolkit

/*
 * Gives a window's scale as a whole number: a positive test scale first, else its widget's pixel
 * ratio, else the primary screen's.
 */
#include "win/toolkit/hidpi.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "win/gdi/surface.h"
#include "win/qt/nativeclass.h"
#include "win/qt/standins.h"

namespace win::toolkit {

int& TestScale() {
    static int scale = 0;
    return scale;
}

int DeviceScaleOf(HWND hwnd) {
    // Returned as set, without the clamp below; zero or less means no override.
    if (TestScale() > 0)
        return TestScale();
    double ratio = 1;
    if (QWidget* widget = WidgetOf(hwnd))
        ratio = widget->devicePixelRatioF();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        ratio = screen->devicePixelRatio();
    // Halves round up: 1.5 gives 2 and 1.25 gives 1, before the clamp.
    return std::clamp(int(std::lround(ratio)), 1, gdi::MaxSurfaceScale);
}

} // namespace win::toolkit

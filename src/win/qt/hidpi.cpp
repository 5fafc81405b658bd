/*
 * Turns the toolkit's device pixel ratio into a whole surface scale, and copies pictures of
 * widgets into plain pixel arrays for tests. A forced scale above 0 wins over the ratio of the
 * widget or, where there is no widget, of the primary screen. One picture comes from the widget
 * painting itself, the other from what the screen shows in its place.
 */
#include "win/toolkit/hidpi.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "win/gdi/surface.h"
#include "win/qt/nativeclass.h"

namespace win::qt {
namespace {

int ForcedScale = 0;

} // namespace

int DeviceScaleOf(HWND hwnd) {
    if (ForcedScale > 0)
        return ForcedScale;
    double ratio = 1;
    if (QWidget* widget = WidgetOf(hwnd))
        ratio = widget->devicePixelRatioF();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        ratio = screen->devicePixelRatio();
    // Rounded to the nearest whole number before the clamp: 1.25 gives 1, 1.5 gives 2.
    return std::clamp(int(std::lround(ratio)), 1, gdi::MaxSurfaceScale);
}

void SetDeviceScaleForTest(int scale) {
    // 0 passes the clamp and hands the choice back to the real ratio.
    ForcedScale = std::clamp(scale, 0, gdi::MaxSurfaceScale);
}

namespace {

PaintedImage PaintedOf(const QImage& picture) {
    PaintedImage out;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    out.Width = image.width();
    out.Height = image.height();
    out.Ratio = image.devicePixelRatio();
    out.Pixels.reserve(std::size_t(out.Width) * std::size_t(out.Height));
    for (int y = 0; y < out.Height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // RGB32 leaves the top byte without meaning, so it is masked off to keep pixels
        // comparable.
        for (int x = 0; x < out.Width; ++x)
            out.Pixels.push_back(row[x] & 0xFFFFFF);
    }
    return out;
}

} // namespace

PaintedImage PaintedImageForTest(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    return widget ? PaintedOf(widget->grab().toImage()) : PaintedImage{};
}

PaintedImage ScreenImageForTest(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    if (!widget || !widget->screen())
        return {};
    return PaintedOf(widget->screen()->grabWindow(widget->winId()).toImage());
}

double ScreenRatioForTest() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 0;
}

} // namespace win::qt

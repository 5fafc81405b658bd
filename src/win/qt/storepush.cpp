// A tick changes a few hundred pixels. The widget's repaint would get
// them to the screen through a paint event, a painter over the backing
// store and a copy of the image; the clock's image already holds the
// pixels, so they go into the backing store directly and are flushed.
// Every other paint (an expose, a resize) still goes through the widget's
// paintEvent from the same image, so the two never disagree.
#include "win/qt/storepush.h"

#include <QBackingStore>
#include <QImage>
#include <QWindow>

#include <algorithm>
#include <cstdint>

namespace win::qt {

bool PushThroughBackingStore(QWidget* widget, const gdi::Surface& image, const QRegion& region) {
    if (!widget || !widget->isWindow() || region.isEmpty() || image.Scale() != 1)
        return false;
    QWindow* window = widget->windowHandle();
    QBackingStore* store = widget->backingStore();
    if (!window || !store || !window->isExposed() || window->devicePixelRatio() != 1.0 ||
        store->size() != widget->size())
        return false;
    // Controls inside (a dialog's) hold pixels of their own in the store,
    // which the image would cover.
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow() && w->isVisible())
            return false;
    const QRegion shown = region & QRect(0, 0, std::min(image.Width(), widget->width()),
                                         std::min(image.Height(), widget->height()));
    if (shown.isEmpty())
        return false;

    store->beginPaint(shown);
    QPaintDevice* device = store->paintDevice();
    QImage* target =
        device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    const bool usable =
        target && target->depth() == 32 && target->width() >= widget->width() &&
        target->height() >= widget->height() &&
        (target->format() == QImage::Format_RGB32 || target->format() == QImage::Format_ARGB32 ||
         target->format() == QImage::Format_ARGB32_Premultiplied);
    if (usable) {
        // 0x00RRGGBB in the image; the backing store's pixels are opaque.
        const std::uint32_t* bits = image.Bits();
        const std::size_t stride = std::size_t(image.DeviceWidth());
        for (const QRect& r : shown) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const std::uint32_t* from = bits + std::size_t(y) * stride + r.left();
                auto* to = reinterpret_cast<std::uint32_t*>(target->scanLine(y)) + r.left();
                for (int x = 0; x < r.width(); ++x)
                    to[x] = from[x] | 0xFF000000u;
            }
        }
    }
    store->endPaint();
    if (!usable)
        return false;
    store->flush(shown, window);
    return true;
}

} // namespace win::qt

// A tick changes a few hundred pixels. The widget's repaint would get
// them to the screen through a paint event, a painter over the backing
// store and a copy of the image; the clock's image already holds the
// pixels, so they go into the backing store directly and are flushed.
// Every other paint (an expose, a resize) still goes through the widget's
// paintEvent from the same image, so the two never disagree.
#include "win/qt/storepush.h"

#include "win/rect.h"

#include <QBackingStore>
#include <QImage>
#include <QWindow>

#include <algorithm>
#include <cstdint>

namespace win::toolkit {
namespace {

// A region of many thin bands costs more to build than their pixels cost
// to copy: past a few rectangles the flush takes the box around them.
constexpr std::size_t MostFlushed = 8;

// A rectangle cut to the window's pixels, in plain ints: a tick pushes
// some sixty rectangles, and the toolkit's own intersection is a call
// apiece.
RECT Clipped(const RECT& r, int width, int height) {
    return IntersectRect(r, RECT{0, 0, width, height});
}

QRect ToQRect(const RECT& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

} // namespace

bool StoreIsPushable(QWidget* widget, const gdi::Surface& image) {
    if (!widget || !widget->isWindow() || image.Scale() != 1)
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
    return true;
}

QRegion CopyIntoBackingStore(QWidget* widget, const gdi::Surface& image,
                             const std::vector<RECT>& rects) {
    const int width = std::min(image.Width(), widget->width());
    const int height = std::min(image.Height(), widget->height());
    RECT box{};
    for (const RECT& r : rects)
        box = UnionRect(box, Clipped(r, width, height));
    if (IsEmpty(box))
        return QRegion();
    QBackingStore* store = widget->backingStore();
    store->beginPaint(ToQRect(box));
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
        // Rectangles may overlap: a pixel copied twice is the same pixel.
        const std::uint32_t* bits = image.Bits();
        const std::size_t stride = std::size_t(image.DeviceWidth());
        auto* pixels = reinterpret_cast<std::uint32_t*>(target->bits());
        const std::size_t targetStride = std::size_t(target->bytesPerLine()) / 4;
        for (const RECT& rect : rects) {
            const RECT r = Clipped(rect, width, height);
            const std::size_t left = std::size_t(r.left), n = std::size_t(r.right - r.left);
            for (int y = r.top; y < r.bottom; ++y) {
                const std::uint32_t* from = bits + std::size_t(y) * stride + left;
                std::uint32_t* to = pixels + std::size_t(y) * targetStride + left;
                for (std::size_t x = 0; x < n; ++x)
                    to[x] = from[x] | 0xFF000000u;
            }
        }
    }
    store->endPaint();
    if (!usable)
        return QRegion();
    if (rects.size() > MostFlushed)
        return QRegion(ToQRect(box));
    QRegion region;
    for (const RECT& r : rects)
        region += ToQRect(Clipped(r, width, height));
    return region;
}

bool PushThroughBackingStore(QWidget* widget, const gdi::Surface& image,
                             const std::vector<RECT>& rects) {
    if (rects.empty() || !StoreIsPushable(widget, image))
        return false;
    const QRegion shown = CopyIntoBackingStore(widget, image, rects);
    if (shown.isEmpty())
        return false;
    widget->backingStore()->flush(shown, widget->windowHandle());
    return true;
}

} // namespace win::toolkit

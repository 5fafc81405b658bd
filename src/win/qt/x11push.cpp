// A tick changes a few hundred pixels. Through the backing store they
// would go as a shared-memory put, and the toolkit waits for the server to
// finish one before it lets the next paint begin: a wake for every tick, and
// more for a big one. The clock's image already holds the pixels, so they
// go to the window in plain PutImage requests that the server takes in
// order and nobody waits for.
//
// The same holds for every other paint of a window that has nothing but
// our image in it: with the image on our side, a backing store would only
// be a second copy of the whole window. Such a window paints on the screen
// (windowwidget.cpp), and its exposes come here too.
#include "win/qt/x11push.h"
#include "win/qt/x11names.h"

#include "win/qt/storepush.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <sys/socket.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace win::toolkit {
namespace {

constexpr std::size_t Header = 24; // a PutImage request before its pixels
// A rectangle narrower than the image is copied out row by row before it
// goes: at most this many bytes a request, so that the copy stays small
// however big a paint is (a whole window's worth would be one more copy of
// the window, kept). A tick's change fits in one or two.
constexpr std::size_t MostCopied = 256 * 1024;

// What every push needs of the connection, looked up once. The layer runs
// on one thread.
struct X11 {
    xcb_connection_t* Connection = nullptr;
    xcb_gcontext_t Gc = 0;
    xcb_gcontext_t White = 0; // fills what an image does not cover yet
    std::uint8_t Depth = 0;   // the screen's
    bool Usable = false;      // 32 bits a pixel, least significant byte first
    std::size_t MaxRequest = 0; // bytes
    std::unordered_map<xcb_window_t, std::uint8_t> WindowDepths;
    // The pixels of one copied request. Never cleared: every pixel sent is
    // written first, and a buffer cleared each tick costs as much as the
    // copy. xcb has taken a request's pixels when xcb_put_image returns, so
    // one buffer serves them all.
    std::unique_ptr<std::uint32_t[]> Rows;
    std::size_t RowsHeld = 0; // pixels
};

X11* Connect() {
    static X11* x11 = nullptr;
    static bool tried = false;
    if (tried)
        return x11 && x11->Usable ? x11 : nullptr;
    tried = true;
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = app ? app->connection() : nullptr;
    if (!connection)
        return nullptr;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    if (!screen)
        return nullptr;
    x11 = new X11;
    x11->Connection = connection;
    x11->Depth = screen->root_depth;
    bool formatFits = false;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == screen->root_depth)
            formatFits = it.data->bits_per_pixel == 32;
    x11->Usable = formatFits && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST &&
                  (screen->root_depth == 24 || screen->root_depth == 32);
    if (!x11->Usable)
        return nullptr;
    x11->Gc = xcb_generate_id(connection);
    xcb_create_gc(connection, x11->Gc, screen->root, 0, nullptr);
    x11->White = xcb_generate_id(connection);
    const std::uint32_t white = screen->white_pixel;
    xcb_create_gc(connection, x11->White, screen->root, XCB_GC_FOREGROUND, &white);
    // In bytes; a request's length is counted in four-byte units.
    x11->MaxRequest = std::size_t(xcb_get_maximum_request_length(connection)) * 4;
    // A big tick (a minute's digits across a big window) comes near the
    // socket's usual send buffer, and a write that finds it half full
    // sleeps until the server has read some: room for a screen of pixels,
    // as far as the system lets a program have it, and never less than it
    // had.
    const int fd = xcb_get_file_descriptor(connection);
    const std::size_t screenBytes =
        std::size_t(screen->width_in_pixels) * std::size_t(screen->height_in_pixels) * 4;
    int have = 0;
    socklen_t length = sizeof have;
    if (fd >= 0 && getsockopt(fd, SOL_SOCKET, SO_SNDBUF, &have, &length) == 0 && have >= 0 &&
        std::size_t(have) < screenBytes) {
        const int want = int(std::min<std::size_t>(screenBytes, std::size_t(1) << 30));
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &want, sizeof want);
    }
    return x11;
}

// A window's depth, asked once: the GC serves windows of the screen's.
bool DepthFits(X11& x11, xcb_window_t window) {
    auto it = x11.WindowDepths.find(window);
    if (it == x11.WindowDepths.end()) {
        xcb_get_geometry_reply_t* reply = xcb_get_geometry_reply(
            x11.Connection, xcb_get_geometry(x11.Connection, window), nullptr);
        const std::uint8_t depth = reply ? reply->depth : 0;
        std::free(reply);
        it = x11.WindowDepths.emplace(window, depth).first;
    }
    return it->second == x11.Depth;
}

xcb_window_t WindowOf(QWidget* widget) {
    return xcb_window_t(widget->windowHandle()->winId());
}

std::uint32_t* RowsFor(X11& x11, std::size_t pixels) {
    if (pixels > x11.RowsHeld) {
        // For overwrite: no pixel of it is read before it is written.
        x11.Rows.reset(new std::uint32_t[pixels]);
        x11.RowsHeld = pixels;
    }
    return x11.Rows.get();
}

// Queues `rects` (program pixels) of `image`, clipped to `bounds`, as
// PutImage requests on `window`; the caller flushes.
void PutRects(X11& x11, xcb_window_t window, const gdi::Surface& image,
              const std::vector<RECT>& rects, const RECT& bounds) {
    const std::uint32_t* bits = image.Bits();
    const std::size_t stride = std::size_t(image.DeviceWidth());
    for (const RECT& rect : rects) {
        const RECT r{std::max(rect.left, bounds.left), std::max(rect.top, bounds.top),
                     std::min(rect.right, bounds.right), std::min(rect.bottom, bounds.bottom)};
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        const int width = r.right - r.left;
        const std::size_t rowBytes = std::size_t(width) * 4;
        // Rows as wide as the image lie one after the other in it and go
        // as they are (a whole paint); others are copied out.
        const bool contiguous = std::size_t(width) == stride;
        const std::size_t most =
            contiguous ? x11.MaxRequest - Header : std::min(x11.MaxRequest - Header, MostCopied);
        const int rowsPerRequest = int(std::max<std::size_t>(1, most / rowBytes));
        for (int top = r.top; top < r.bottom; top += rowsPerRequest) {
            const int rows = std::min(rowsPerRequest, int(r.bottom) - top);
            const std::uint32_t* from = bits + std::size_t(top) * stride + r.left;
            const std::uint32_t* data = from;
            if (!contiguous) {
                std::uint32_t* to = RowsFor(x11, std::size_t(width) * rows);
                for (int y = 0; y < rows; ++y)
                    std::copy_n(from + std::size_t(y) * stride, width, to + std::size_t(y) * width);
                data = to;
            }
            xcb_put_image(x11.Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x11.Gc,
                          std::uint16_t(width), std::uint16_t(rows), std::int16_t(r.left),
                          std::int16_t(top), 0, x11.Depth, std::uint32_t(rowBytes * rows),
                          reinterpret_cast<const std::uint8_t*>(data));
        }
    }
}

} // namespace

bool X11TakesWindow(QWidget* widget) {
    if (!widget || !widget->isWindow())
        return false;
    QWindow* window = widget->windowHandle();
    if (!window || window->devicePixelRatio() != 1.0)
        return false;
    X11* x11 = Connect();
    return x11 && DepthFits(*x11, WindowOf(widget));
}

void DropResizeSync(QWidget* widget) {
    X11* x11 = Connect();
    if (!x11 || !widget || !widget->windowHandle())
        return;
    xcb_connection_t* c = x11->Connection;
    static const xcb_atom_t protocols = AtomNamed(c, "WM_PROTOCOLS");
    static const xcb_atom_t sync = AtomNamed(c, "_NET_WM_SYNC_REQUEST");
    static const xcb_atom_t counter = AtomNamed(c, "_NET_WM_SYNC_REQUEST_COUNTER");
    if (protocols == XCB_ATOM_NONE || sync == XCB_ATOM_NONE)
        return;
    const xcb_window_t window = WindowOf(widget);
    // Some window managers (mutter) go by the counter alone.
    if (counter != XCB_ATOM_NONE)
        xcb_delete_property(c, window, counter);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, protocols, XCB_ATOM_ATOM, 0, 64), nullptr);
    std::vector<xcb_atom_t> atoms;
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* have = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        atoms.assign(have, have + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    if (std::erase(atoms, sync) != 0)
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32,
                            std::uint32_t(atoms.size()), atoms.data());
    xcb_flush(c);
}

bool PushToX11(QWidget* widget, const gdi::Surface& image, const std::vector<RECT>& rects) {
    if (rects.empty() || !widget)
        return false;
    const bool onScreen = widget->testAttribute(Qt::WA_PaintOnScreen);
    if (onScreen) {
        if (image.Scale() != 1 || !X11TakesWindow(widget))
            return false;
        // Not on the screen (minimized, not mapped yet): the expose that
        // comes with its return paints it whole.
        if (!widget->windowHandle()->isExposed())
            return true;
    } else if (!StoreIsPushable(widget, image)) {
        return false;
    }
    X11* x11 = Connect();
    if (!x11)
        return false;
    const xcb_window_t id = WindowOf(widget);
    // X11TakesWindow has looked at the depth of a window on the screen.
    if (!onScreen && !DepthFits(*x11, id))
        return false;
    // The backing store first: what an expose flushes from it must be what
    // the window shows.
    if (!onScreen && CopyIntoBackingStore(widget, image, rects).isEmpty())
        return false;
    PutRects(*x11, id, image, rects,
             RECT{0, 0, std::min(image.Width(), widget->width()),
                  std::min(image.Height(), widget->height())});
    xcb_flush(x11->Connection);
    return true;
}

bool PaintOnX11(QWidget* widget, const gdi::Surface* image, const QRegion& area) {
    if ((image && image->Scale() != 1) || !X11TakesWindow(widget))
        return false;
    if (!widget->windowHandle()->isExposed())
        return true; // its expose will come
    X11* x11 = Connect();
    const xcb_window_t id = WindowOf(widget);
    const QRegion shown = area & widget->rect();
    QRect covered;
    if (image && image->Width() > 0 && image->Height() > 0) {
        covered = QRect(0, 0, image->Width(), image->Height());
        std::vector<RECT> rects;
        for (const QRect& r : shown)
            rects.push_back(RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
        PutRects(*x11, id, *image, rects,
                 RECT{0, 0, std::min(image->Width(), widget->width()),
                      std::min(image->Height(), widget->height())});
    }
    // The window has no background of its own: what the image does not
    // cover would show whatever was there before.
    std::vector<xcb_rectangle_t> rest;
    for (const QRect& r : shown - QRegion(covered))
        rest.push_back(xcb_rectangle_t{std::int16_t(r.x()), std::int16_t(r.y()),
                                       std::uint16_t(r.width()), std::uint16_t(r.height())});
    if (!rest.empty())
        xcb_poly_fill_rectangle(x11->Connection, id, x11->White, std::uint32_t(rest.size()),
                                rest.data());
    xcb_flush(x11->Connection);
    return true;
}

} // namespace win::toolkit

// A tick changes a few hundred pixels. Through the backing store they
// would go as a shared-memory put, and the toolkit waits for the server to
// finish one before it lets the next paint begin: a wake for every tick, and
// more for a big one. The clock's image already holds the pixels, so they
// go to the window in plain PutImage requests that the server takes in
// order and nobody waits for.
#include "win/qt/x11push.h"

#include "win/qt/storepush.h"

#include <QGuiApplication>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>

namespace win::qt {
namespace {

// What every push needs of the connection, looked up once. The layer runs
// on one thread.
struct X11 {
    xcb_connection_t* Connection = nullptr;
    xcb_gcontext_t Gc = 0;
    std::uint8_t Depth = 0;  // the screen's
    bool Usable = false;     // 32 bits a pixel, least significant byte first
    std::size_t MaxRequest = 0; // bytes
    std::unordered_map<xcb_window_t, std::uint8_t> WindowDepths;
    std::vector<std::uint32_t> Rows; // the pixels of one request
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
    // In bytes; a request's length is counted in four-byte units.
    x11->MaxRequest = std::size_t(xcb_get_maximum_request_length(connection)) * 4;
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

} // namespace

bool PushToX11(QWidget* widget, const gdi::Surface& image, const std::vector<RECT>& rects) {
    if (rects.empty() || !StoreIsPushable(widget, image))
        return false;
    X11* x11 = Connect();
    if (!x11)
        return false;
    const xcb_window_t id = xcb_window_t(widget->windowHandle()->winId());
    if (!DepthFits(*x11, id))
        return false;
    // The backing store first: what an expose flushes from it must be what
    // the window shows.
    if (CopyIntoBackingStore(widget, image, rects).isEmpty())
        return false;

    const RECT bounds{0, 0, std::min(image.Width(), widget->width()),
                      std::min(image.Height(), widget->height())};
    const std::uint32_t* bits = image.Bits();
    const std::size_t stride = std::size_t(image.DeviceWidth());
    constexpr std::size_t Header = 24; // a PutImage request before its pixels
    for (const RECT& rect : rects) {
        const RECT r{std::max(rect.left, bounds.left), std::max(rect.top, bounds.top),
                     std::min(rect.right, bounds.right), std::min(rect.bottom, bounds.bottom)};
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        const int width = r.right - r.left;
        const std::size_t rowBytes = std::size_t(width) * 4;
        const int rowsPerRequest =
            int(std::max<std::size_t>(1, (x11->MaxRequest - Header) / rowBytes));
        for (int top = r.top; top < r.bottom; top += rowsPerRequest) {
            const int rows = std::min(rowsPerRequest, int(r.bottom) - top);
            x11->Rows.resize(std::size_t(width) * rows);
            for (int y = 0; y < rows; ++y)
                std::copy_n(bits + std::size_t(top + y) * stride + r.left, width,
                            x11->Rows.data() + std::size_t(y) * width);
            xcb_put_image(x11->Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, id, x11->Gc,
                          std::uint16_t(width), std::uint16_t(rows), std::int16_t(r.left),
                          std::int16_t(top), 0, x11->Depth, std::uint32_t(rowBytes * rows),
                          reinterpret_cast<const std::uint8_t*>(x11->Rows.data()));
        }
    }
    xcb_flush(x11->Connection);
    return true;
}

} // namespace win::qt

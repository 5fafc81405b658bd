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

#include "win/gdi/tailcache.h"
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
#include <iterator>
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

class ServerCopy;

// What every push needs of the connection, looked up once. The layer runs
// on one thread.
struct X11 {
    xcb_connection_t* Connection = nullptr;
    xcb_gcontext_t Gc = 0;
    xcb_gcontext_t White = 0;   // fills what an image does not cover yet
    std::uint8_t Depth = 0;     // the screen's
    bool Usable = false;        // 32 bits a pixel, least significant byte first
    std::size_t MaxRequest = 0; // bytes
    std::unordered_map<xcb_window_t, std::uint8_t> WindowDepths;
    // The pixels of one copied request. Never cleared: every pixel sent is
    // written first, and a buffer cleared each tick costs as much as the
    // copy. xcb has taken a request's pixels when xcb_put_image returns, so
    // one buffer serves them all.
    std::unique_ptr<std::uint32_t[]> Rows;
    std::size_t RowsHeld = 0; // pixels
    // Copies from pixmaps: with graphics exposures off, or every copy
    // would bring a NoExpose event back, and a wake with it.
    xcb_gcontext_t Copier = 0;
    std::vector<ServerCopy*> Copies; // every one alive
    bool LargeTails = false;         // the tail cache told it keeps big tails
};

X11* TheX11 = nullptr;

// A tail the server holds as a pixmap. It goes with the last reference
// to it: the tail cache's part (a font gone, room needed) or a picture's
// placed tail; the windows it went to, so that the part goes with the
// last of them.
class ServerCopy final : public gdi::TailOnServer {
public:
    ServerCopy(xcb_pixmap_t pixmap, int width, int height, std::uint64_t tail)
        : Pixmap(pixmap), Width(width), Height(height), Tail(tail) {
        TheX11->Copies.push_back(this);
    }
    ~ServerCopy() override {
        if (!TheX11)
            return;
        std::erase(TheX11->Copies, this);
        if (TheX11->Usable && !xcb_connection_has_error(TheX11->Connection)) {
            xcb_free_pixmap(TheX11->Connection, Pixmap);
            // At once: a font changed leaves nothing of its tails behind.
            xcb_flush(TheX11->Connection);
        }
    }
    // A read of the picture where the tail lies (an expose, a resize, a
    // drawing over it): rare, and the one round trip a tail costs.
    bool Read(std::vector<std::uint32_t>& into) const override {
        X11* x11 = TheX11;
        if (!x11 || !x11->Usable || xcb_connection_has_error(x11->Connection))
            return false;
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(x11->Connection,
                                xcb_get_image(x11->Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Pixmap, 0,
                                              0, std::uint16_t(Width), std::uint16_t(Height), ~0u),
                                nullptr);
        const std::size_t count = std::size_t(Width) * std::size_t(Height);
        const bool whole = reply && std::size_t(xcb_get_image_data_length(reply)) >= count * 4;
        if (whole) {
            into.resize(count);
            std::memcpy(into.data(), xcb_get_image_data(reply), count * 4);
            // The server's pixels of the screen's depth; the byte above
            // them is not ours.
            for (std::uint32_t& p : into)
                p &= 0xFFFFFFu;
        }
        std::free(reply);
        return whole;
    }

    const xcb_pixmap_t Pixmap;
    const int Width, Height;
    const std::uint64_t Tail;
    mutable std::vector<xcb_window_t> Windows;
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
    TheX11 = x11;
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
    x11->Copier = xcb_generate_id(connection);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection, x11->Copier, screen->root, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    // The connection goes with the application; nothing is sent on it after.
    // (Its pixmaps go with it on the server.)
    QObject::connect(qGuiApp, &QObject::destroyed, [] {
        if (TheX11)
            TheX11->Usable = false;
    });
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
    const std::size_t stride = std::size_t(image.DeviceWidth());
    for (const RECT& rect : rects) {
        const RECT r{std::max(rect.left, bounds.left), std::max(rect.top, bounds.top),
                     std::min(rect.right, bounds.right), std::min(rect.bottom, bounds.bottom)};
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        // Only what goes: tails placed elsewhere stay unwritten.
        const std::uint32_t* bits = image.BitsWithin(r);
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

// The server's copy of `tail` for `window`: the one it has, or a new
// pixmap with the tail's pixels put in, which the tail cache then keeps
// instead of the pixels; null where none can be made (a request too short
// for one row).
std::shared_ptr<const ServerCopy> CopyOf(X11& x11, xcb_window_t window, const gdi::TailRef& tail) {
    std::shared_ptr<const ServerCopy> copy;
    if (tail.Server) {
        copy = std::dynamic_pointer_cast<const ServerCopy>(tail.Server);
    } else if (tail.Pixels) {
        const std::size_t rowBytes = std::size_t(tail.Width) * 4;
        if (rowBytes + Header > x11.MaxRequest)
            return nullptr;
        const xcb_pixmap_t pixmap = xcb_generate_id(x11.Connection);
        xcb_create_pixmap(x11.Connection, x11.Depth, pixmap, window, std::uint16_t(tail.Width),
                          std::uint16_t(tail.Height));
        // The tail's rows lie one after the other: they go as they are.
        const int rowsPerRequest =
            int(std::max<std::size_t>(1, (x11.MaxRequest - Header) / rowBytes));
        const std::uint32_t* pixels = tail.Pixels->data();
        for (int top = 0; top < tail.Height; top += rowsPerRequest) {
            const int rows = std::min(rowsPerRequest, tail.Height - top);
            xcb_put_image(x11.Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, x11.Gc,
                          std::uint16_t(tail.Width), std::uint16_t(rows), 0, std::int16_t(top), 0,
                          x11.Depth, std::uint32_t(rowBytes * std::size_t(rows)),
                          reinterpret_cast<const std::uint8_t*>(
                              pixels + std::size_t(top) * std::size_t(tail.Width)));
        }
        auto made = std::make_shared<const ServerCopy>(pixmap, tail.Width, tail.Height, tail.Id);
        // A part the cache no longer keeps: the copy serves this push and goes.
        gdi::GiveTailToServer(tail.Id, made);
        copy = std::move(made);
    }
    if (copy &&
        std::find(copy->Windows.begin(), copy->Windows.end(), window) == copy->Windows.end())
        copy->Windows.push_back(window);
    return copy;
}

// Queues the image's tails not yet on the screen as copies from the
// server's pixmaps, clipped to `bounds`; those that cannot go so are
// added to `rects`, to go as pixels.
void CopyTails(X11& x11, xcb_window_t window, const gdi::Surface& image, std::vector<RECT>& rects,
               const RECT& bounds) {
    for (const gdi::Surface::PlacedTail& t : image.TakeUnshownTails()) {
        const RECT r{std::max(t.Area.left, bounds.left), std::max(t.Area.top, bounds.top),
                     std::min(t.Area.right, bounds.right), std::min(t.Area.bottom, bounds.bottom)};
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        const std::shared_ptr<const ServerCopy> copy = CopyOf(x11, window, t.Tail);
        if (!copy) {
            rects.push_back(t.Area);
            continue;
        }
        image.HandTailToServer(t.Tail.Id, copy);
        xcb_copy_area(x11.Connection, copy->Pixmap, window, x11.Copier,
                      std::int16_t(r.left - t.Area.left), std::int16_t(r.top - t.Area.top),
                      std::int16_t(r.left), std::int16_t(r.top), std::uint16_t(r.right - r.left),
                      std::uint16_t(r.bottom - r.top));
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
    if ((rects.empty() && !image.HasUnshownTails()) || !widget)
        return false;
    const bool onScreen = widget->testAttribute(Qt::WA_PaintOnScreen);
    if (onScreen) {
        if (image.Scale() != 1 || !X11TakesWindow(widget))
            return false;
        // Not on the screen (minimized, not mapped yet): the expose that
        // comes with its return paints it whole.
        if (!widget->windowHandle()->isExposed()) {
            image.TakeUnshownTails();
            image.SetTakesTails(true);
            return true;
        }
    } else if (rects.empty() || !StoreIsPushable(widget, image)) {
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
    const RECT bounds{0, 0, std::min(image.Width(), widget->width()),
                      std::min(image.Height(), widget->height())};
    if (!onScreen) {
        PutRects(*x11, id, image, rects, bounds);
        xcb_flush(x11->Connection);
        return true;
    }
    // The tails first: every rectangle put after them is the picture as
    // it is now, whatever a tail put there before it.
    std::vector<RECT> all = rects;
    CopyTails(*x11, id, image, all, bounds);
    PutRects(*x11, id, image, all, bounds);
    xcb_flush(x11->Connection);
    if (!x11->LargeTails) {
        // Big tails pay where they go as copies.
        gdi::KeepLargeTails(true);
        x11->LargeTails = true;
    }
    image.SetTakesTails(true);
    return true;
}

void ForgetServerCopiesOf(QWidget* widget) {
    X11* x11 = TheX11;
    if (!x11 || !x11->Usable || !widget || !widget->windowHandle())
        return;
    const xcb_window_t window = WindowOf(widget);
    // The parts whose copies no window uses now: the cache lets them go,
    // and their copies with them (ForgetTail changes the list).
    std::vector<std::uint64_t> unused;
    for (const ServerCopy* copy : x11->Copies)
        if (std::erase(copy->Windows, window) != 0 && copy->Windows.empty())
            unused.push_back(copy->Tail);
    for (std::uint64_t tail : unused)
        gdi::ForgetTail(tail);
    x11->WindowDepths.erase(window);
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

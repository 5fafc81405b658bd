#include "win/toolkit/nativewindow.h"

#include <optional>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <QApplication>
#include <QTimer>
#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QStyleHints>
#include <algorithm>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QWindow>

#include "win/qt/liveicon.h"
#include "win/qt/nativeclass.h"
#include "win/qt/standins.h"
#include "win/rect.h"
#include "win/toolkit/nativetesting.h"
#include "win/qt/storepush.h"
#include "win/qt/x11push.h"
#include "win/qt/x11names.h"
#include "win/toolkit/nativeevents.h"
#include "win/qt/framemargins.h"
#include "win/qt/windowwidget.h"

namespace win::toolkit {

std::optional<RECT>& TestMargins() {
    static std::optional<RECT> margins;
    return margins;
}

std::optional<NativeState>& TestServerState() {
    static std::optional<NativeState> state;
    return state;
}

namespace {

// The last frame seen around a resizable and around a fixed-size window:
// a window manager gives the first a sizing handle the second lacks.
RECT& LastDecoration(bool resizable) {
    static RECT last[2]{};
    return last[resizable ? 1 : 0];
}

WindowWidget* WindowWidgetOf(const NativeWindow* native) {
    return native ? qobject_cast<WindowWidget*>(native->Widget.data()) : nullptr;
}

xcb_connection_t* XConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Stay-on-top is asked for as _NET_WM_STATE_ABOVE alone. Qt's hint for it
// would add _NET_WM_STATE_STAYS_ON_TOP, which no window manager standard
// defines (xfwm4 logs it as unknown). A window the window manager has not
// mapped yet carries the state in its property, which Qt merges its own
// states into when it maps the window; a mapped one asks through the root.
void AskStayOnTop(QWidget* w, bool above) {
    xcb_connection_t* c = XConnection();
    if (!c || !w->internalWinId())
        return;
    static const xcb_atom_t state = AtomNamed(c, "_NET_WM_STATE");
    static const xcb_atom_t aboveAtom = AtomNamed(c, "_NET_WM_STATE_ABOVE");
    if (state == XCB_ATOM_NONE || aboveAtom == XCB_ATOM_NONE)
        return;
    const auto window = static_cast<xcb_window_t>(w->internalWinId());
    if (!w->isVisible() || !w->windowHandle() || !w->windowHandle()->isExposed()) {
        std::vector<xcb_atom_t> atoms;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 64), nullptr);
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* have = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            atoms.assign(have, have + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        const bool has = std::find(atoms.begin(), atoms.end(), aboveAtom) != atoms.end();
        // Asked again while it holds (a new window gets it from its style and
        // again from its frame change): each write is a property change
        // that the toolkit answers with a round trip of its own, after the
        // map and before the first frame.
        if (has != above) {
            std::erase(atoms, aboveAtom);
            if (above)
                atoms.push_back(aboveAtom);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                                static_cast<uint32_t>(atoms.size()), atoms.data());
        }
    }
    if (w->isVisible()) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = state;
        event.data.data32[0] = above ? 1 : 0; // add, remove
        event.data.data32[1] = aboveAtom;
        event.data.data32[3] = 1; // from an application
        if (screen)
            xcb_send_event(c, 0, screen->root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&event));
    }
    xcb_flush(c);
}

} // namespace

NativeWindow* CreateNativeWindow(HWND hwnd, NativeWindow* parent, NativeWindow* owner, bool dialog,
                                 bool decorated) {
    auto* native = new NativeWindow;
    native->Hwnd = hwnd;
    if (parent && parent->Widget) {
        native->Widget = new WindowWidget(hwnd, parent->Widget, Qt::Widget);
    } else {
        QWidget* ownerWidget = owner && owner->Widget ? owner->Widget->window() : nullptr;
        Qt::WindowFlags flags = dialog ? Qt::Dialog : Qt::Window;
        // A dialog frame has a caption and a close box, nothing to minimize
        // or maximize: a minimized modal dialog would strand its disabled
        // owner.
        if (dialog)
            flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowCloseButtonHint;
        if (!decorated)
            flags |= Qt::FramelessWindowHint;
        native->Decorated = decorated;
        auto* widget = new WindowWidget(hwnd, ownerWidget, flags);
        widget->setAttribute(Qt::WA_DeleteOnClose, false);
        widget->setAttribute(Qt::WA_QuitOnClose, false);
        // A real native window from the start, so that its flags can be
        // changed in place later.
        widget->winId();
        native->Widget = widget;
    }
    RegisterWidget(native->Widget, hwnd);
    return native;
}

NativeWindow* CreateNativeControl(HWND hwnd, NativeWindow* parent, const NativeFactory* factory,
                                  const char* text, DWORD style, int id, int x, int y, int width,
                                  int height, void* param) {
    if (!factory)
        return nullptr;
    NativeCreate create{hwnd, text, style, id, x, y, width, height, param};
    QWidget* widget = factory->Make(create, parent ? parent->Widget.data() : nullptr);
    if (!widget)
        return nullptr;
    auto* native = new NativeWindow;
    native->Hwnd = hwnd;
    native->Widget = widget;
    native->Control = true;
    RegisterWidget(widget, hwnd);
    // Keep the focus chain in creation order.
    if (parent && parent->Widget && (widget->focusPolicy() & Qt::TabFocus))
        KeepTabOrder(parent->Widget, widget);
    return native;
}

void DestroyNativeWindow(NativeWindow* native) {
    if (!native)
        return;
    if (QWidget* w = native->Widget.data()) {
        UnregisterWidget(w);
        ForgetServerCopiesOf(w);
        w->hide();
        delete w;
    }
    delete native;
}

void SetNativeGeometry(NativeWindow* native, int x, int y, int width, int height) {
    if (!native || !native->Widget)
        return;
    QWidget* w = native->Widget;
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (w->isWindow() && !native->Resizable) {
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    w->setGeometry(x, y, width, height);
    if (w->isWindow() && !native->Resizable && native->Decorated)
        w->setFixedSize(width, height);
}

RECT NativeFrameMargins(const NativeWindow* native) {
    if (!native || !native->Widget || !native->Widget->isWindow() || !native->Decorated)
        return RECT{};
    if (TestMargins())
        return *TestMargins();
    QWindow* window = native->Widget->windowHandle();
    if (!window || !native->Widget->isVisible())
        return RECT{};
    QMargins m = FrameMarginsOf(window);
    RECT r{m.left(), m.top(), m.right(), m.bottom()};
    if (!EqualRect(r, RECT{}))
        LastDecoration(native->Resizable) = r;
    return r;
}

bool QueryNativeGeometry(const NativeWindow* native, int& x, int& y, int& width, int& height,
                         RECT& margins) {
    if (!native || !native->Widget || !native->Widget->isWindow() || TestMargins())
        return false;
    xcb_connection_t* c = XConnection();
    QWidget* w = native->Widget;
    const auto window = static_cast<xcb_window_t>(w->internalWinId());
    if (!c || !window)
        return false;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen)
        return false;
    static const xcb_atom_t extentsAtom = AtomNamed(c, "_NET_FRAME_EXTENTS");
    // All four asked at once: one round trip.
    auto where = xcb_translate_coordinates(c, window, screen->root, 0, 0);
    auto size = xcb_get_geometry(c, window);
    auto extents = xcb_get_property(c, 0, window, extentsAtom, XCB_ATOM_CARDINAL, 0, 4);
    auto attributes = xcb_get_window_attributes(c, window);
    // A window another client destroyed answers with errors, taken here so
    // that they do not reach the toolkit's log.
    xcb_generic_error_t* errors[4] = {nullptr, nullptr, nullptr, nullptr};
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(c, where, &errors[0]);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, size, &errors[1]);
    xcb_get_property_reply_t* frame = xcb_get_property_reply(c, extents, &errors[2]);
    xcb_get_window_attributes_reply_t* mapped =
        xcb_get_window_attributes_reply(c, attributes, &errors[3]);
    for (xcb_generic_error_t* e : errors)
        std::free(e);
    // A window the window manager has not shown yet is nowhere on the
    // screen: the server still has the size it was created at (the
    // toolkit's default, the requests to place it held by the window
    // manager), or the client inside a frame built around it where it
    // stood, which the first framing is going to move (mutter frames a
    // window before it maps it). What the layer placed it at is the answer.
    bool ok = at && geometry && mapped && mapped->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(mapped);
    if (ok) {
        // The server counts device pixels; the program counts the
        // toolkit's.
        const qreal ratio = w->devicePixelRatioF() > 0 ? w->devicePixelRatioF() : 1.0;
        auto scaled = [ratio](int v) { return int(std::lround(v / ratio)); };
        x = scaled(at->dst_x);
        y = scaled(at->dst_y);
        width = scaled(geometry->width);
        height = scaled(geometry->height);
        margins = RECT{};
        if (native->Decorated && frame && frame->format == 32 &&
            xcb_get_property_value_length(frame) >= 16) {
            const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(frame));
            margins = RECT{scaled(int(e[0])), scaled(int(e[2])), scaled(int(e[1])), scaled(int(e[3]))};
        }
    }
    std::free(at);
    std::free(geometry);
    std::free(frame);
    return ok;
}

bool QueryNativeState(const NativeWindow* native, NativeState& state) {
    if (!native || !native->Widget || !native->Widget->isWindow())
        return false;
    if (TestServerState()) {
        state = *TestServerState();
        return true;
    }
    xcb_connection_t* c = XConnection();
    const auto window = static_cast<xcb_window_t>(native->Widget->internalWinId());
    if (!c || !window)
        return false;
    static const xcb_atom_t wmState = AtomNamed(c, "WM_STATE");
    static const xcb_atom_t netState = AtomNamed(c, "_NET_WM_STATE");
    static const xcb_atom_t vert = AtomNamed(c, "_NET_WM_STATE_MAXIMIZED_VERT");
    static const xcb_atom_t horz = AtomNamed(c, "_NET_WM_STATE_MAXIMIZED_HORZ");
    // Both asked at once: one round trip. The map state and the keyboard
    // tell nothing: mutter keeps a minimized window mapped, and may leave
    // it the keyboard.
    auto iconic = xcb_get_property(c, 0, window, wmState, wmState, 0, 2);
    auto states = xcb_get_property(c, 0, window, netState, XCB_ATOM_ATOM, 0, 64);
    xcb_generic_error_t* errors[2] = {nullptr, nullptr};
    xcb_get_property_reply_t* wm = xcb_get_property_reply(c, iconic, &errors[0]);
    xcb_get_property_reply_t* net = xcb_get_property_reply(c, states, &errors[1]);
    for (xcb_generic_error_t* e : errors)
        std::free(e);
    // ICCCM: 1 NormalState, 3 IconicState; a window the window manager
    // has withdrawn, or never managed, tells nothing.
    constexpr std::uint32_t NormalState = 1, IconicState = 3;
    std::uint32_t wmValue = 0;
    if (wm && wm->format == 32 && xcb_get_property_value_length(wm) >= 4)
        wmValue = *static_cast<const std::uint32_t*>(xcb_get_property_value(wm));
    bool maximized = false;
    if (net && net->format == 32 && net->type == XCB_ATOM_ATOM) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(net));
        const int n = xcb_get_property_value_length(net) / 4;
        const bool v = std::find(atoms, atoms + n, vert) != atoms + n;
        const bool h = std::find(atoms, atoms + n, horz) != atoms + n;
        maximized = v && h;
    }
    std::free(wm);
    std::free(net);
    if (wmValue != NormalState && wmValue != IconicState)
        return false;
    state = wmValue == IconicState ? NativeState::Minimized
            : maximized            ? NativeState::Maximized
                                   : NativeState::Normal;
    return true;
}

namespace {

// The two probes, once made; see KnownDecorationMargins.
QPointer<QWindow> Probes[2];
bool ProbesWanted = false;
bool ProbesMade = false;

void MakeProbes() {
    if (ProbesMade)
        return;
    ProbesMade = true;
    for (int kind : {0, 1}) {
        auto* window = new QWindow;
        window->setFlags(Qt::Window | Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput);
        window->setGeometry(-100, -100, 8, 8);
        if (kind == 0) {
            window->setMinimumSize(QSize(8, 8));
            window->setMaximumSize(QSize(8, 8));
        }
        window->show();
        // Its frame is kept when no one asked for it meanwhile (an
        // untitled clock given a title later); where nothing frames
        // it, it goes all the same.
        QTimer::singleShot(2000, window, [window, kind] {
            const QMargins m = window->frameMargins();
            if (!m.isNull() && EqualRect(LastDecoration(kind == 1), RECT{}))
                LastDecoration(kind == 1) = RECT{m.left(), m.top(), m.right(), m.bottom()};
            window->deleteLater();
        });
        Probes[kind] = window;
    }
}

} // namespace

void WindowPictureShown() {
    // Once the paint is out of the way.
    if (ProbesWanted && !ProbesMade)
        QTimer::singleShot(0, qApp, [] { MakeProbes(); });
}

// Windows knows its frame before a window is shown; X11 only once the
// window manager has framed one, and a window manager may never frame one
// (there may be none, or one that frames nothing). Nothing waits for it.
// The first time a frame is asked for, a tiny window of each kind
// (resizable and not) is shown where no one sees it, and what frame it
// has is read whenever a frame is asked for again, in the toolkit's own
// time: by the time a dialog opens it is known. Until then the answer is
// none, and a window placed on that guess is put right when its frame
// comes (USER keeps its outer rectangle, or a dialog's client size,
// across the first framing).
// The probes are made once a window has shown its first picture: made
// before, their windows and round trips come between the clock's map and
// its first frame. A clock that starts minimized paints nothing at first:
// half a second after the first ask they come all the same.
RECT KnownDecorationMargins(bool resizable) {
    if (TestMargins())
        return *TestMargins();
    RECT& last = LastDecoration(resizable);
    if (!EqualRect(last, RECT{}) || QGuiApplication::platformName() != QLatin1String("xcb"))
        return last;
    if (!ProbesWanted) {
        ProbesWanted = true;
        QTimer::singleShot(500, qApp, [] { MakeProbes(); });
        return last;
    }
    QPointer<QWindow>& probe = Probes[resizable ? 1 : 0];
    if (!probe)
        return last;
    const QMargins m = FrameMarginsOf(probe);
    if (!m.isNull()) {
        last = RECT{m.left(), m.top(), m.right(), m.bottom()};
        probe->deleteLater();
    }
    return last;
}

void SetNativeVisible(NativeWindow* native, bool visible, bool activate) {
    if (!native || !native->Widget)
        return;
    QWidget* w = native->Widget;
    if (!visible) {
        w->hide();
        return;
    }
    if (w->isWindow())
        w->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
    if (!w->isVisible()) {
        // A window withdrawn and shown again has lost its states.
        if (w->isWindow() && native->TopMost)
            AskStayOnTop(w, true);
        w->show();
        if (auto* ww = WindowWidgetOf(native); ww && native->Decorated)
            ww->ReportGeometrySoon();
    }
    if (activate && w->isWindow()) {
        w->raise();
        w->activateWindow();
    }
}

void SetNativeEnabled(NativeWindow* native, bool enabled) {
    if (native && native->Widget)
        native->Widget->setEnabled(enabled);
}

void SetNativeText(NativeWindow* native, const char* text) {
    if (native && native->Widget && native->Widget->isWindow())
        native->Widget->setWindowTitle(QString::fromLatin1(text ? text : ""));
}

void SetNativeFrame(NativeWindow* native, bool decorated, bool resizable, bool topMost) {
    if (!native || !native->Widget || !native->Widget->isWindow())
        return;
    QWidget* w = native->Widget;
    bool changedDecoration = native->Decorated != decorated;
    const bool changedTop = native->TopMost != topMost;
    native->Decorated = decorated;
    native->Resizable = resizable;
    native->TopMost = topMost;
    Qt::WindowFlags flags = w->windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, !decorated);
    const bool changedFlags = flags != w->windowFlags();
    if (changedFlags) {
        // In place: QWidget::setWindowFlags would re-create and hide the
        // native window. The widget is told what its window now is.
        if (QWindow* window = w->windowHandle())
            window->setFlags(flags);
        w->overrideWindowFlags(flags);
    }
    // Qt takes the state away with every change of flags on a mapped window.
    if (changedTop || (topMost && changedFlags))
        AskStayOnTop(w, topMost);
    if (!resizable && decorated) {
        w->setFixedSize(w->size());
    } else {
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    if (changedDecoration)
        if (auto* ww = WindowWidgetOf(native))
            ww->ReportGeometrySoon();
}

void SetNativeMinimumSize(NativeWindow* native, int width, int height) {
    if (!native || !native->Widget || !native->Widget->isWindow())
        return;
    if (!native->Resizable && native->Decorated)
        return;
    native->Widget->setMinimumSize(std::max(width, 0), std::max(height, 0));
}

// A window manager ignores an iconify request for a window it has not
// framed yet (a window shown and minimized at once, as at a minimized
// start): such a request waits until the window is on the screen.
void MinimizeWhenMapped(NativeWindow* native, int triesLeft) {
    QWidget* w = native->Widget;
    if (!w || !native->PendingMinimize)
        return;
    QWindow* window = w->windowHandle();
    if (!w->isVisible() || (window && window->isExposed()) || triesLeft <= 0) {
        native->PendingMinimize = false;
        w->setWindowState(w->windowState() | Qt::WindowMinimized);
        return;
    }
    QTimer::singleShot(20, w, [native, triesLeft] { MinimizeWhenMapped(native, triesLeft - 1); });
}

void SetNativeState(NativeWindow* native, NativeState state) {
    if (!native || !native->Widget || !native->Widget->isWindow())
        return;
    QWidget* w = native->Widget;
    native->PendingMinimize = false;
    if (state == NativeState::Minimized && w->isVisible() && w->windowHandle() &&
        !w->windowHandle()->isExposed() && !(w->windowState() & Qt::WindowMinimized)) {
        native->PendingMinimize = true;
        MinimizeWhenMapped(native, 50);
        return;
    }
    Qt::WindowStates s = w->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == NativeState::Minimized)
        s |= Qt::WindowMinimized;
    else if (state == NativeState::Maximized)
        s |= Qt::WindowMaximized;
    if (s != w->windowState())
        w->setWindowState(s);
}

void RaiseNative(NativeWindow* native, bool activate) {
    if (!native || !native->Widget)
        return;
    native->Widget->raise();
    if (activate && native->Widget->isWindow() && native->Widget->isVisible())
        native->Widget->activateWindow();
}

void FocusNative(NativeWindow* native) {
    if (native && native->Widget)
        native->Widget->setFocus(Qt::OtherFocusReason);
}

void PushNativeRect(NativeWindow* native, const RECT& rect) {
    PushNativeRects(native, std::vector<RECT>{rect});
}

// The one place a window's pixels leave for the screen: straight to the X
// server where there is one, else through the backing store, else by the
// widget's repaint.
void PushNativeRects(NativeWindow* native, const std::vector<RECT>& rects) {
    if (!native || !native->Widget || !native->Widget->isVisible())
        return;
    const gdi::Surface* image = user::ImageOf(native->Hwnd);
    // Only a push straight to the X server takes tails as copies; it says
    // so again each time.
    if (image)
        image->SetTakesTails(false);
    if (image && PushToX11(native->Widget, *image, rects))
        return;
    if (image && PushThroughBackingStore(native->Widget, *image, rects))
        return;
    QRegion region;
    for (const RECT& r : rects)
        region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (!region.isEmpty())
        native->Widget->repaint(region);
}

void SetNativeIcon(NativeWindow* native, const std::uint32_t* pixels, int width, int height, bool alpha) {
    if (!native || !native->Widget || !native->Widget->isWindow())
        return;
    QImage image(reinterpret_cast<const uchar*>(pixels), width, height, width * 4,
                 alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    native->Widget->setWindowIcon(LiveIcon(image));
}

bool MoveButtonDown() {
    if (!LeftButtonDown())
        return false;
    // Our events can lag the server's: on a busy machine a short click is
    // over there while its release is still on the way to us, and a move
    // started now would hang on the pointer with no button to end it. Ask
    // the server.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return true;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return true;
    xcb_query_pointer_reply_t* reply =
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr);
    if (!reply)
        return true;
    const bool down = (reply->mask & XCB_BUTTON_MASK_1) != 0;
    std::free(reply);
    return down;
}

bool StartNativeSystemMove(NativeWindow* native) {
    if (!native || !native->Widget)
        return false;
    QWindow* window = native->Widget->window()->windowHandle();
    return window && window->startSystemMove();
}

namespace {

// Whether the window manager lists `atom` in _NET_SUPPORTED.
bool WindowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom) {
    xcb_atom_t supported = AtomNamed(connection, "_NET_SUPPORTED");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr);
    if (!reply)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const int n = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
    bool found = false;
    for (int i = 0; i < n && !found; ++i)
        found = atoms[i] == atom;
    std::free(reply);
    return found;
}

} // namespace

namespace {

// _NET_WM_MOVERESIZE with no button, from the application.
bool StartKeyboardMoveResize(NativeWindow* native, std::uint32_t direction) {
    if (!native || !native->Widget || !native->Widget->window()->isVisible())
        return false;
    QWindow* window = native->Widget->window()->windowHandle();
    if (!window)
        return false;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return false;
    const xcb_atom_t moveResize = AtomNamed(connection, "_NET_WM_MOVERESIZE");
    if (moveResize == XCB_ATOM_NONE || !WindowManagerSupports(connection, screen->root, moveResize))
        return false;
    constexpr std::uint32_t FromApplication = 1;
    const QPoint pointer = QCursor::pos();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    // The window's own id now: the widget's may name a native window that
    // a change of its flags replaced.
    event.window = xcb_window_t(window->winId());
    event.type = moveResize;
    event.data.data32[0] = std::uint32_t(pointer.x());
    event.data.data32[1] = std::uint32_t(pointer.y());
    event.data.data32[2] = direction;
    event.data.data32[3] = 0; // no button: the keyboard drives it
    event.data.data32[4] = FromApplication;
    // The window manager grabs the keyboard and the pointer for the move:
    // ours, a menu's just closed among them, must have gone first.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    // It grabs them with the time of the last event it saw, which may be
    // older than the menu's grab (xfwm4 without its compositor sees few
    // events): the grab then fails and the move ends before it began. A
    // property changed on the window hands it an event of now.
    const xcb_atom_t stamp = AtomNamed(connection, "_TICKWELL_TIMESTAMP");
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, event.window, stamp, XCB_ATOM_CARDINAL, 32,
                        0, nullptr);
    xcb_delete_property(connection, event.window, stamp);
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
    return true;
}

} // namespace

bool StartNativeKeyboardMove(NativeWindow* native) {
    constexpr std::uint32_t MoveKeyboard = 10;
    return StartKeyboardMoveResize(native, MoveKeyboard);
}

bool StartNativeKeyboardSize(NativeWindow* native) {
    constexpr std::uint32_t SizeKeyboard = 9;
    return StartKeyboardMoveResize(native, SizeKeyboard);
}

bool StartNativeSystemResize(NativeWindow* native) {
    if (!native || !native->Widget)
        return false;
    QWindow* window = native->Widget->window()->windowHandle();
    return window && window->startSystemResize(Qt::BottomEdge | Qt::RightEdge);
}

void RunManualMove(NativeWindow* native, POINT grab, void (*pump)()) {
    auto* ww = WindowWidgetOf(native);
    if (!ww)
        return;
    QPointer<WindowWidget> guard(ww);
    ww->MoveGrab = ww->mapToGlobal(QPoint(grab.x, grab.y)) - ww->window()->pos();
    ww->ManualMove = true;
    ww->grabMouse();
    while (guard && guard->ManualMove && guard->isVisible()) {
        pump();
        if (guard && guard->ManualMove)
            WaitNativeEvents(10);
    }
    if (guard) {
        guard->ManualMove = false;
        guard->releaseMouse();
    }
    pump(); // the last position, told to USER
}

RECT VirtualDesktop() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return RECT{0, 0, 640, 480};
    QRect r = screen->virtualGeometry();
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

std::optional<std::vector<NativeMonitor>>& TestMonitors() {
    static std::optional<std::vector<NativeMonitor>> monitors;
    return monitors;
}

namespace {

RECT RectOf(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

} // namespace

std::vector<NativeMonitor> Monitors() {
    if (TestMonitors())
        return *TestMonitors();
    std::vector<NativeMonitor> out;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        out.push_back({RectOf(primary->geometry()), RectOf(primary->availableGeometry())});
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            out.push_back({RectOf(screen->geometry()), RectOf(screen->availableGeometry())});
    if (out.empty())
        out.push_back({RECT{0, 0, 640, 480}, RECT{0, 0, 640, 480}});
    return out;
}

POINT CursorPosition() {
    QPoint p = QCursor::pos();
    return POINT{p.x(), p.y()};
}

int DoubleClickTime() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }
int DoubleClickDistance() { return QGuiApplication::styleHints()->mouseDoubleClickDistance(); }

const RECT* FakeMargins() { return TestMargins() ? &*TestMargins() : nullptr; }

WindowWidget* WindowWidgetOfNative(const NativeWindow* native) { return WindowWidgetOf(native); }

} // namespace win::toolkit

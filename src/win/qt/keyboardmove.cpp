// Move and Size chosen from a menu: the window manager's keyboard move
// where it really runs one, else the layer's own.
#include "win/toolkit/nativewindow.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "win/qt/nativeclass.h"
#include "win/qt/x11names.h"
#include "win/qt/windowwidget.h"

namespace win::toolkit {
namespace {

// A key moves the window, or its corner, this far, as the keyboard moves
// of openbox and kwin do.
constexpr int KeyStep = 8;
// How long a window manager has to show that it took a move it was asked
// for. The ones that run it grab the keyboard within a few milliseconds.
constexpr int TakeOverMs = 300;

xcb_connection_t* Connection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// How a window manager's keyboard move goes, where its name tells more
// than what can be seen of it from here.
enum class KnownMove { Watch, Trusted, Crawls };

KnownMove KeyboardMoveOf(xcb_connection_t* c) {
    const std::string name = c ? WindowManagerName(c) : std::string();
    // icewm runs the keyboard move it is asked for a pixel a key, and Size
    // the same: no one moves a window across a screen that way.
    if (name.rfind("IceWM", 0) == 0)
        return KnownMove::Crawls;
    // kwin runs it without grabbing the keyboard through the server, so
    // no grab shows; a grab of ours to find out would end its move.
    if (name == "KWin")
        return KnownMove::Trusted;
    return KnownMove::Watch;
}

// What the window manager's taking over looks like from here: the focus
// leaves the window for its keyboard grab. A grab of the pointer alone is
// not a keyboard move: fluxbox grabs it and follows the pointer until a
// click, the arrows go nowhere.
class TakeOverWatch : public QAbstractNativeEventFilter {
public:
    bool Seen = false;
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* e = static_cast<const xcb_generic_event_t*>(message);
        if ((e->response_type & 0x7F) == XCB_FOCUS_OUT &&
            reinterpret_cast<const xcb_focus_out_event_t*>(e)->mode == XCB_NOTIFY_MODE_GRAB)
            Seen = true;
        return false;
    }
};

// Ends a move the window manager began and does not run with the keys.
void CancelMoveResize(xcb_connection_t* c, xcb_window_t window) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t moveResize = AtomNamed(c, "_NET_WM_MOVERESIZE");
    if (!screen || moveResize == XCB_ATOM_NONE)
        return;
    constexpr std::uint32_t Cancel = 11, FromApplication = 1;
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = moveResize;
    event.data.data32[2] = Cancel;
    event.data.data32[4] = FromApplication;
    xcb_send_event(c, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

// Some window managers list _NET_WM_MOVERESIZE and ignore its keyboard
// requests (fluxbox): no keyboard grab comes, the arrows move nothing.
// Whether this one took the request: its grab seen within a moment, or,
// for one slower than that, the keyboard held when we try to take it. One
// that did not is told to drop whatever it began.
bool WindowManagerTookOver(QWidget* top, void (*pump)()) {
    xcb_connection_t* c = Connection();
    QWindow* handle = top->windowHandle();
    if (!c || !handle)
        return false;
    TakeOverWatch watch;
    qApp->installNativeEventFilter(&watch);
    QElapsedTimer waited;
    waited.start();
    QPointer<QWidget> guard(top);
    while (!watch.Seen && waited.elapsed() < TakeOverMs && guard && guard->isVisible()) {
        WaitNativeEvents(10);
        pump();
    }
    qApp->removeNativeEventFilter(&watch);
    if (watch.Seen)
        return true;
    if (!guard)
        return true; // gone: nothing of ours to run
    const auto window = static_cast<xcb_window_t>(handle->winId());
    xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
        c,
        xcb_grab_keyboard(c, 0, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
        nullptr);
    const bool held = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS)
        xcb_ungrab_keyboard(c, XCB_CURRENT_TIME);
    std::free(reply);
    xcb_flush(c);
    if (!held)
        CancelMoveResize(c, window);
    return held;
}

// The layer's own move or size: takes the keyboard and the pointer's
// input, from the moment Move or Size was chosen, so that keys typed while
// the window manager was given its chance are not lost.
class OwnMoveSize : public QObject {
public:
    OwnMoveSize(QWidget* top, bool size) : Top(top), Size(size) { qApp->installEventFilter(this); }
    ~OwnMoveSize() override { qApp->removeEventFilter(this); }

    void Run(void (*pump)()) {
        if (!Top)
            return;
        Start = Top->geometry();
        Corner = QPoint(Start.width(), Start.height());
        Origin = Top->pos();
        Pointer = QCursor::pos();
        Running = true;
        Top->grabKeyboard();
        Top->grabMouse();
        for (const Input& in : Early)
            Apply(in);
        Early.clear();
        while (!Done && Top && Top->isVisible()) {
            pump();
            if (!Done)
                WaitNativeEvents(10);
        }
        if (!Top)
            return;
        Top->releaseMouse();
        Top->releaseKeyboard();
        if (Cancelled) {
            if (Size)
                Top->resize(Start.size());
            else
                Top->move(Origin);
        }
        pump(); // the last geometry, told to USER
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (!Top || !widget || widget->window() != Top)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            Take(Input{Input::Press, key->key(), QPoint()});
            return true;
        }
        case QEvent::MouseMove:
            Take(Input{Input::Motion, 0,
                       static_cast<QMouseEvent*>(event)->globalPosition().toPoint()});
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            Take(Input{Input::Click, 0, QPoint()});
            return true;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonRelease:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }

private:
    struct Input {
        enum Kind { Press, Motion, Click } What;
        int Key;
        QPoint Global;
    };
    void Take(const Input& in) {
        if (Running)
            Apply(in);
        else
            Early.push_back(in);
    }
    void Apply(const Input& in) {
        if (Done)
            return;
        switch (in.What) {
        case Input::Click:
            Done = true;
            return;
        case Input::Motion:
            // The pointer's movement, not its place: where it was when
            // the move began is where the window already is.
            Shift(in.Global - Pointer);
            Pointer = in.Global;
            return;
        case Input::Press:
            switch (in.Key) {
            case Qt::Key_Left:
                Shift(QPoint(-KeyStep, 0));
                break;
            case Qt::Key_Right:
                Shift(QPoint(KeyStep, 0));
                break;
            case Qt::Key_Up:
                Shift(QPoint(0, -KeyStep));
                break;
            case Qt::Key_Down:
                Shift(QPoint(0, KeyStep));
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Done = true;
                break;
            case Qt::Key_Escape:
                Done = true;
                Cancelled = true;
                break;
            default:
                break;
            }
            return;
        }
    }
    void Shift(QPoint by) {
        if (!Top || by.isNull())
            return;
        if (Size) {
            // The bottom-right corner moves; the size the window wants
            // goes on adding up below its minimum, so that the corner
            // comes back to the pointer's movement.
            Corner += by;
            const QSize least = Top->minimumSize().expandedTo(QSize(1, 1));
            Top->resize(std::max(Corner.x(), least.width()), std::max(Corner.y(), least.height()));
        } else {
            Top->move(Top->pos() + by);
        }
    }

    QPointer<QWidget> Top;
    const bool Size;
    QRect Start;
    QPoint Origin;
    QPoint Corner;
    QPoint Pointer;
    bool Running = false;
    bool Done = false;
    bool Cancelled = false;
    std::deque<Input> Early;
};

} // namespace

void RunNativeKeyboardMoveSize(NativeWindow* native, bool size, void (*pump)()) {
    WindowWidget* ww = WindowWidgetOfNative(native);
    if (!ww || !ww->window()->isVisible())
        return;
    QWidget* top = ww->window();
    const KnownMove known = KeyboardMoveOf(Connection());
    if (known != KnownMove::Crawls) {
        // Set up first: keys typed while the window manager shows whether
        // it took the request are the own move's if it did not.
        OwnMoveSize own(top, size);
        const bool asked = size ? StartNativeKeyboardSize(native) : StartNativeKeyboardMove(native);
        if (asked && (known == KnownMove::Trusted || WindowManagerTookOver(top, pump)))
            return;
        own.Run(pump);
        return;
    }
    OwnMoveSize own(top, size);
    own.Run(pump);
}

} // namespace win::toolkit

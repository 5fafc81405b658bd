#include "win/qt/displaywatch.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include "win/qt/nativeclass.h"
#include "win/qt/windowwidget.h"
#include "win/toolkit/nativeevents.h"

namespace win::toolkit {
namespace {

xcb_connection_t* Connection = nullptr;

// Windows another client destroyed: what the toolkit still does to them
// (hides, deletes, property changes) comes back as errors about them, and
// those say nothing worth a warning.
std::set<xcb_window_t>& GoneWindows() {
    static auto* gone = new std::set<xcb_window_t>;
    return *gone;
}

// The toolkit ends the process when it sees the connection broken, but
// only where its own event source runs after the wake-up its reader
// thread gives; a loop that went back to sleep without it never looks
// again (clocks were seen ticking on after their server died). Every loop,
// ours and the toolkit's, passes here before it sleeps.
void CheckConnection() {
    if (!Connection || !xcb_connection_has_error(Connection))
        return;
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr,
                 "tickwell: the connection to the X display '%s' broke: its server is gone\n",
                 display ? display : "");
    std::fflush(nullptr);
    // No destructors: they would talk to a server that is not there.
    ::_exit(1);
}

QWidget* TopLevelOf(xcb_window_t window) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->internalWinId() && xcb_window_t(w->internalWinId()) == window)
            return w;
    return nullptr;
}

// A window of ours destroyed by another client (xdotool windowclose, a
// window manager's kill): the toolkit would go on as if it were there.
// A window of the program is gone for USER, which ends it as closed; a
// toolkit box (the colour chooser, a menu) is cancelled.
void WindowDestroyed(xcb_window_t window) {
    QWidget* w = TopLevelOf(window);
    if (!w)
        return;
    GoneWindows().insert(window);
    // The window's own widget; a toolkit box has its owner's window as an
    // ancestor, and is not that window.
    if (HWND hwnd = HandleOf(w); hwnd && WidgetOf(hwnd) == w) {
        Defer([hwnd] { user::NativeWindowGone(hwnd); });
        return;
    }
    // Queued, so that the toolkit's own loop of the box runs it too.
    QMetaObject::invokeMethod(
        w,
        [box = QPointer<QWidget>(w)] {
            if (auto* dialog = qobject_cast<QDialog*>(box.data()))
                dialog->reject();
            else if (box)
                box->close();
        },
        Qt::QueuedConnection);
}

class DisplayFilter final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t kind = event->response_type & 0x7f;
        if (kind == XCB_DESTROY_NOTIFY) {
            const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            // The event of the window's own structure, not its parent's.
            if (destroyed->event == destroyed->window)
                WindowDestroyed(destroyed->window);
            return false;
        }
        if (kind == 0 && !GoneWindows().empty()) {
            const auto* error = reinterpret_cast<const xcb_generic_error_t*>(event);
            return GoneWindows().count(error->resource_id) != 0;
        }
        return false;
    }
};

} // namespace

void WatchDisplay() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    Connection = x11 ? x11->connection() : nullptr;
    if (!Connection)
        return;
    // Held for the run: the application lets its filters go unowned.
    static auto* filter = new DisplayFilter;
    qApp->installNativeEventFilter(filter);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock,
                         [] { CheckConnection(); });
    CheckConnection();
}

} // namespace win::toolkit

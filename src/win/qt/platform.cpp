// Bringing up Qt: X11 whenever there is an X display (stay-on-top,
// positions and the system move need it), the offscreen platform for
// tests, and the ways a session can end reaching the program as messages.
#include "win/toolkit/platform.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>

#include "win/qt/accessbus.h"
#include "win/qt/displaywatch.h"
#include "win/qt/fontwarmup.h"
#include "win/qt/startchecks.h"
#include "win/qt/windowwidget.h"
#include "win/toolkit/accessible.h"
#include "win/toolkit/nativeevents.h"
#include "win/toolkit/text.h"

namespace win::toolkit {
namespace {

QApplication* App = nullptr;
int SignalPipe[2] = {-1, -1};

// The handler interrupts whatever the loop was doing, perhaps between a
// failed call and its errno being read: a full pipe's EAGAIN must not leak
// into that code.
void OnSignal(int signo) {
    int saved = errno;
    char c = static_cast<char>(signo);
    [[maybe_unused]] ssize_t n = ::write(SignalPipe[1], &c, 1);
    errno = saved;
}

// Qt's X11 plugin calls exit() when the X server goes away. Static
// destructors would then tear down widgets over a dead connection; end
// the process quietly instead.
void LeaveWithoutTeardown() {
    if (App)
        _exit(1);
}

// A Wayland session without XWayland can still show the clock when Qt's
// Wayland plugin is there.
bool WaylandPluginInstalled() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!wayland || !*wayland)
        return false;
    QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
    return !platforms.entryList({"libqwayland*"}, QDir::Files).isEmpty();
}

void ChoosePlatform() {
    const char* requested = std::getenv("QT_QPA_PLATFORM");
    bool headless = requested && (std::strncmp(requested, "offscreen", 9) == 0 ||
                                  std::strncmp(requested, "minimal", 7) == 0);
    const char* display = std::getenv("DISPLAY");
    if (!headless && !requested && !(display && *display) && !WaylandPluginInstalled()) {
        // Qt would abort with a long plugin message; a clock without a
        // screen to show on just says so and ends.
        std::fprintf(stderr, "tickwell: no X display to show the clock on (DISPLAY is not set)\n");
        std::exit(1);
    }
    if (!headless && display && *display) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // With a shared-memory backing store Qt waits for the server (one
        // round trip) before it paints again over what it flushed last: a
        // tick then wakes two threads twice instead of one thread once. The
        // clock pushes a few kilobytes a second; the socket carries them as
        // cheaply.
        setenv("QT_XCB_NO_MITSHM", "1", 0);
    }
}

void WatchSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0)
        return;
    for (int fd : SignalPipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, O_NONBLOCK);
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signo : {SIGTERM, SIGHUP, SIGINT})
        sigaction(signo, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    auto* notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, App);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char buffer[16];
        while (::read(SignalPipe[0], buffer, sizeof buffer) > 0) {
        }
        Defer([] {
            user::QuerySession();
            user::EndSession();
        });
    });
}

// Monitors plugged, unplugged or moved (RandR): USER puts back what they
// left on none, once they have settled (a monitor replaced may go and come
// in two changes), and once more later, after the window manager has
// placed the windows as it sees fit (openbox pushes one to the edge of the
// monitor it lands on, mostly off it).
void WatchMonitors() {
    static QTimer* settled = nullptr;
    static QTimer* again = nullptr;
    settled = new QTimer(App);
    again = new QTimer(App);
    for (QTimer* t : {settled, again}) {
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, App,
                         [] { Defer([] { user::NativeMonitorsChanged(); }); });
    }
    auto changed = [] {
        settled->start(250);
        again->start(1500);
    };
    auto watch = [changed](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, App, changed);
    };
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    QObject::connect(App, &QGuiApplication::screenAdded, App, [watch, changed](QScreen* screen) {
        watch(screen);
        changed();
    });
    QObject::connect(App, &QGuiApplication::screenRemoved, App, changed);
}

} // namespace

void StartPlatform(int& argc, char** argv) {
    if (App)
        return;
    // Under a file-size limit a write past it would kill the clock; ignored,
    // the write fails with EFBIG and the file store reports it as not done.
    std::signal(SIGXFSZ, SIG_IGN);
    // A server that dies while the toolkit writes to it must not end the
    // clock before it can say so.
    std::signal(SIGPIPE, SIG_IGN);
    ChoosePlatform();
    CheckDescriptors();
    ChooseSessionBus();
    QApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    const bool onX11 = qgetenv("QT_QPA_PLATFORM") == "xcb";
    {
        std::optional<ToolkitStartGuard> guard;
        if (onX11)
            guard.emplace(std::getenv("DISPLAY"));
        App = new QApplication(argc, argv);
    }
    // On a display, where the first picture is waited for; the headless
    // platforms of the tests read fonts as they come.
    if (onX11)
        StartFontWarmUp();
    App->setQuitOnLastWindowClosed(false);
    InstallAccessibility();
    WatchDisplay();
    std::atexit(LeaveWithoutTeardown);
    QObject::connect(App, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
        if (!user::QuerySession())
            manager.cancel();
        else
            Defer([] { user::EndSession(); });
    });
    WatchSignals();
    WatchMonitors();
}

void StopPlatform() {
    if (!App)
        return;
    std::fflush(nullptr);
    user::DestroyAllWindows();
    RunDeferred();
    ReleaseTextImage();
    WaitFontWarmUp();
    delete App;
    App = nullptr;
}

} // namespace win::toolkit

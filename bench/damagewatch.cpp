// tickwell_damagewatch TITLE SECONDS
//
// Waits for the window titled TITLE on the X display, then, for SECONDS,
// prints when the X server saw its picture change: one line per change, the
// wall-clock time in milliseconds since the epoch of the first damage of
// that change (damage less than 300 ms after a change's first belongs to
// it: a push of several rectangles is one change). What the server saw,
// not what the program says it did: the delay of each visible change after
// its second boundary, and the seconds skipped or shown twice, come from
// these lines.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>

#include "xfind.h"

using benchx::FindTitled;
using benchx::IgnoreErrors;

namespace {

long long WallMs() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

long long MonoMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s TITLE SECONDS\n", argv[0]);
        return 2;
    }
    const char* title = argv[1];
    const long long span = std::atoll(argv[2]) * 1000;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    int eventBase = 0, errorBase = 0;
    if (!XDamageQueryExtension(dpy, &eventBase, &errorBase)) {
        std::fprintf(stderr, "no DAMAGE extension\n");
        return 1;
    }
    Window window = 0;
    for (long long give_up = MonoMs() + 20000; !window && MonoMs() < give_up;) {
        window = FindTitled(dpy, DefaultRootWindow(dpy), title);
        if (!window) {
            timespec pause{0, 50000000};
            nanosleep(&pause, nullptr);
        }
    }
    if (!window) {
        std::fprintf(stderr, "no window titled %s\n", title);
        return 1;
    }
    Damage damage = XDamageCreate(dpy, window, XDamageReportNonEmpty);
    // The first report can be of damage from before we looked: what is
    // there when the watch begins does not count.
    XSync(dpy, False);
    XDamageSubtract(dpy, damage, None, None);
    XSync(dpy, False);
    while (XPending(dpy)) {
        XEvent event;
        XNextEvent(dpy, &event);
    }
    const long long end = MonoMs() + span;
    long long changeStart = -1000000;
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    for (long long now = MonoMs(); now < end; now = MonoMs()) {
        if (!XPending(dpy)) {
            poll(&fd, 1, int(end - now));
            continue;
        }
        XEvent event;
        XNextEvent(dpy, &event);
        if (event.type != eventBase + XDamageNotify)
            continue;
        const long long seen = MonoMs();
        const long long wall = WallMs();
        XDamageSubtract(dpy, damage, None, None);
        XFlush(dpy);
        if (seen - changeStart >= 300) {
            changeStart = seen;
            std::printf("%lld\n", wall);
            std::fflush(stdout);
        }
    }
    XDamageDestroy(dpy, damage);
    XCloseDisplay(dpy);
    return 0;
}

// tickwell_framewatch TITLE TIMEOUT_MS -- COMMAND [ARGS...]
//
// Starts COMMAND and watches the X display for its window, found by title,
// the same way whatever the program is: prints, in milliseconds from just
// before the exec, when the window was first viewable and when its own
// picture first held more than one colour (the first painted frame: an
// unpainted window shows nothing but a plain background). Then ends the
// program (SIGTERM, SIGKILL after two seconds). "-1" for what never came,
// and for the frame of a window still plain two seconds after its map.
//
// Polling costs the server a little, the same for every program; one poll
// every millisecond keeps the error below two.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "xfind.h"

using benchx::FindTitled;
using benchx::IgnoreErrors;

namespace {

long long NowNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

bool Viewable(Display* dpy, Window w, int* width, int* height) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a))
        return false;
    *width = a.width;
    *height = a.height;
    return a.map_state == IsViewable;
}

bool MoreThanOneColour(Display* dpy, Window w, int width, int height) {
    XImage* image = XGetImage(dpy, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long first = XGetPixel(image, 0, 0);
    bool found = false;
    for (int y = 0; y < height && !found; ++y)
        for (int x = 0; x < width && !found; ++x)
            found = XGetPixel(image, x, y) != first;
    XDestroyImage(image);
    return found;
}

void Stop(pid_t child) {
    kill(child, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            return;
        usleep(10000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fprintf(stderr, "usage: %s TITLE TIMEOUT_MS -- COMMAND [ARGS...]\n", argv[0]);
        return 2;
    }
    const char* title = argv[1];
    const long long timeout = std::atoll(argv[2]) * 1000000LL;
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "%s: no X display\n", argv[0]);
        return 2;
    }
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(dpy);

    const long long start = NowNs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[4], argv + 4);
        std::fprintf(stderr, "%s: cannot run %s: %s\n", argv[0], argv[4], std::strerror(errno));
        _exit(127);
    }
    if (child < 0)
        return 2;

    double mapped = -1, frame = -1;
    Window w = 0;
    while (NowNs() - start < timeout) {
        if (waitpid(child, nullptr, WNOHANG) == child)
            break;
        if (!w)
            w = FindTitled(dpy, root, title);
        int width = 0, height = 0;
        XWindowAttributes gone;
        if (w && !XGetWindowAttributes(dpy, w, &gone))
            w = 0; // destroyed, perhaps to be made again: look anew
        if (w && Viewable(dpy, w, &width, &height) && width > 0 && height > 0) {
            if (mapped < 0)
                mapped = double(NowNs() - start) / 1e6;
            if (MoreThanOneColour(dpy, w, width, height)) {
                frame = double(NowNs() - start) / 1e6;
                break;
            }
            // A window that paints one plain colour never shows a frame
            // this way: its map time is all there is to say.
            if (double(NowNs() - start) / 1e6 - mapped > 2000)
                break;
        }
        usleep(1000);
    }
    std::printf("%.1f %.1f\n", mapped, frame);
    std::fflush(stdout);
    Stop(child);
    XCloseDisplay(dpy);
    return 0;
}

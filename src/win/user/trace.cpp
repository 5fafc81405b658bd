// TICKWELL_TRACE=<file>: one line per dispatched message of interest,
// "<ms since the epoch> <name>", each written with one write() to a file
// opened for appending, so that a reader can follow it live. The mouse
// buttons are among them: a line says the program has handled a click,
// which no picture shows when the click is to change nothing.
#include "win/user/windowops.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace win::user {
namespace {

constexpr UINT WM_CLOCKTICK_MESSAGE = WM_USER + 10;

const char* NameOf(UINT message) {
    switch (message) {
    case WM_TIMER: return "WM_TIMER";
    case WM_PAINT: return "WM_PAINT";
    case WM_PAINTICON: return "WM_PAINTICON";
    case WM_ICONERASEBKGND: return "WM_ICONERASEBKGND";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_CLOCKTICK_MESSAGE: return "WM_CLOCKTICK";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "WM_LBUTTONDBLCLK";
    case WM_RBUTTONDOWN: return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP: return "WM_RBUTTONUP";
    default: return nullptr;
    }
}

} // namespace

int OpenTraceFile(const char* path) {
    if (!path || !*path)
        return -1;
    return ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
}

// Opened at the first message: the environment is read once, not at every
// dispatch.
int& TraceFile() {
    static int fd = OpenTraceFile(std::getenv("TICKWELL_TRACE"));
    return fd;
}

void TraceMessage(UINT message) {
    int fd = TraceFile();
    if (fd < 0)
        return;
    const char* name = NameOf(message);
    if (!name)
        return;
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
    char line[64];
    int n = std::snprintf(line, sizeof line, "%lld %s\n", ms, name);
    if (n > 0)
        [[maybe_unused]] auto written = ::write(fd, line, static_cast<std::size_t>(n));
}

} // namespace win::user

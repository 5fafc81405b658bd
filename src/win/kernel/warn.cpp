/*
 * Appends one timestamped line per refused argument to a descriptor kept for the whole process. It
 * starts as Unread, so the first warning opens what the environment names, unless OpenWarnFile was
 * called earlier and settled it. Once it is Off, a warning returns before formatting anything.
 */
#include "win/kernel/warn.h"
#include "win/kernel/warnfile.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace win::kernel {

namespace {

constexpr int Unread = -2; // the environment not looked at yet
constexpr int Off = -1;

int WarnFile = Unread;
bool OwnFile = false; // a file we opened, closed when another is chosen

} // namespace

void OpenWarnFile(const char* path) {
    if (OwnFile)
        ::close(WarnFile);
    OwnFile = false;
    WarnFile = Off;
    if (!path || !*path)
        return;
    if (std::strcmp(path, "-") == 0) {
        WarnFile = STDERR_FILENO;
        return;
    }
    WarnFile = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    // A failed open gives -1, the same value as Off, so warnings stay off instead of trying the
    // path again.
    OwnFile = WarnFile >= 0;
}

void WarnBadArgument(const char* call, const char* format, ...) {
    if (WarnFile == Unread)
        OpenWarnFile(std::getenv("TICKWELL_WARN"));
    if (WarnFile < 0)
        return;
    const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
    char line[256];
    int n = std::snprintf(line, sizeof line, "%lld warn %s: ", ms, call);
    if (n < 0 || size_t(n) >= sizeof line - 1)
        return;
    va_list args;
    va_start(args, format);
    const int more = std::vsnprintf(line + n, sizeof line - size_t(n) - 1, format, args);
    va_end(args);
    if (more < 0)
        return;
    // vsnprintf returns the length it wanted, not what fitted: with n at 30 and more at 400, 430
    // becomes 254, the newline lands there and 255 bytes are written.
    n = std::min(n + more, int(sizeof line) - 2); // a long argument is cut, the line kept
    line[n++] = '\n';
    [[maybe_unused]] ssize_t written = ::write(WarnFile, line, size_t(n));
}

} // namespace win::kernel

#include "win/qt/startchecks.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <netdb.h>
#include <string>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>
#include <vector>

#include <QString>
#include <QtGlobal>
#include <X11/Xlib.h>
#include <xcb/xcb.h>

namespace win::toolkit {
namespace {

// What the clock holds open at its busiest (the colour chooser over the
// configuration dialog: 20), with room for what comes and goes (a profile
// written through a temporary, the fonts a list reads, the accessibility
// bus). Below it the toolkit aborts while it starts (its event loop's
// wake-up pipe), or the clock starts and later cannot save its settings.
constexpr rlim_t DescriptorsNeeded = 64;

// While the toolkit starts, what its libraries write to stderr goes to a
// memory file (Xlib prints a server's refusal there before the toolkit
// gives up); the real stderr is kept here, -1 when not held.
int HeldStderr = -1;

// Async-signal-safe.
void GiveStderrBack() {
    if (HeldStderr < 0)
        return;
    ::dup2(HeldStderr, STDERR_FILENO);
    ::close(HeldStderr);
    HeldStderr = -1;
}

[[noreturn]] void Refuse(const std::string& line) {
    std::fflush(stderr);
    GiveStderrBack();
    std::fprintf(stderr, "tickwell: %s\n", line.c_str());
    std::fflush(nullptr);
    // Inside the toolkit's start, destructors would run over a half-made
    // application.
    ::_exit(1);
}

// Descriptors open now (inherited ones count against the limit too); 0
// when /proc does not say.
rlim_t OpenDescriptors() {
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return 0;
    rlim_t n = 0;
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            ++n;
    ::closedir(dir);
    return n > 0 ? n - 1 : 0; // the directory's own
}

} // namespace

void CheckDescriptors() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    const rlim_t open = OpenDescriptors();
    const rlim_t wanted = open + DescriptorsNeeded;
    if (limit.rlim_cur >= wanted)
        return;
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= wanted) {
        rlimit raised = limit;
        raised.rlim_cur = wanted;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            return;
    }
    Refuse("too few file descriptors: the limit is " + std::to_string(limit.rlim_cur) +
           " (ulimit -n)" +
           (open > 3 ? ", " + std::to_string(open) + " of them open already," : "") +
           " and the clock needs " + std::to_string(DescriptorsNeeded) + " more");
}

namespace {

// The local socket of display `number`, as the X server makes it.
std::string LocalSocketPath(int number) {
    return "/tmp/.X11-unix/X" + std::to_string(number);
}

// Whether a socket reaches the display's server, and if not, why.
struct Reach {
    bool Connected;
    std::string Why;
};

Reach ReachLocal(int number) {
    const std::string path = LocalSocketPath(number);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {false, std::string("no socket to reach it: ") + std::strerror(errno)};
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(fd);
    if (result == 0)
        return {true,
                "the X server refused the connection (is this user allowed on it? see XAUTHORITY)"};
    if (error == ENOENT)
        return {false, "no X server is running on it (" + path + " does not exist)"};
    if (error == ECONNREFUSED)
        return {false, "no X server is running on it (nothing listens on " + path + ")"};
    return {false, path + ": " + std::strerror(error)};
}

Reach ReachRemote(const std::string& host, int number) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(6000 + number);
    if (int status = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found); status != 0)
        return {false, "host " + host + " not found (" + ::gai_strerror(status) + ")"};
    int error = 0;
    bool connected = false;
    for (const addrinfo* a = found; a && !connected; a = a->ai_next) {
        int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            error = errno;
            continue;
        }
        connected = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
        if (!connected)
            error = errno;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    if (connected)
        return {true, "the X server on " + host +
                          " refused the connection (is this user allowed on it?)"};
    return {false,
            "no X server answers on " + host + " port " + port + " (" + std::strerror(error) + ")"};
}

// libxcb writes the reason a server gives for refusing a client straight
// to stderr, at each try: caught, it becomes the reason the line gives.
class StderrCatch {
public:
    StderrCatch() {
        if (::pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        std::fflush(stderr);
        Saved = ::dup(STDERR_FILENO);
        if (Saved < 0 || ::dup2(Pipe[1], STDERR_FILENO) < 0) {
            Close();
            return;
        }
    }
    ~StderrCatch() { Close(); }
    // The first line caught so far.
    std::string FirstLine() {
        char buffer[512];
        ssize_t n;
        while (Pipe[0] >= 0 && (n = ::read(Pipe[0], buffer, sizeof buffer)) > 0)
            Caught.append(buffer, std::size_t(n));
        std::string line = Caught.substr(0, Caught.find('\n'));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        return line;
    }

private:
    void Close() {
        if (Saved >= 0) {
            ::dup2(Saved, STDERR_FILENO);
            ::close(Saved);
        }
        for (int& fd : Pipe)
            if (fd >= 0)
                ::close(fd);
        Saved = Pipe[0] = Pipe[1] = -1;
    }
    int Saved = -1;
    int Pipe[2] = {-1, -1};
    std::string Caught;
};

// The screens the display has, 0 when it cannot be opened at all.
int ScreensOf(const std::string& host, int number) {
    const std::string name = host + ":" + std::to_string(number);
    xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
    int screens = 0;
    if (!xcb_connection_has_error(connection))
        screens = xcb_setup_roots_length(xcb_get_setup(connection));
    xcb_disconnect(connection);
    return screens;
}

} // namespace

std::string WhyDisplayFails(const char* display) {
    char* parsedHost = nullptr;
    int number = 0, screen = 0;
    if (!display || !*display || !xcb_parse_display(display, &parsedHost, &number, &screen))
        return "not a display name (one is [host]:number[.screen], as :0)";
    const std::string host = parsedHost ? parsedHost : "";
    std::free(parsedHost);
    StderrCatch serverSays;
    for (int attempt = 0;; ++attempt) {
        xcb_connection_t* connection = xcb_connect(display, nullptr);
        const int error = xcb_connection_has_error(connection);
        // The connection is made to the display; which of its screens is
        // the client's business.
        const int screens = error ? 0 : xcb_setup_roots_length(xcb_get_setup(connection));
        xcb_disconnect(connection);
        if (error == XCB_CONN_CLOSED_INVALID_SCREEN || (!error && screen >= screens)) {
            const int has = error ? ScreensOf(host, number) : screens;
            return "it has no screen " + std::to_string(screen) +
                   (has == 1  ? " (its only screen is 0)"
                    : has > 1 ? " (its screens are 0 to " + std::to_string(has - 1) + ")"
                              : "");
        }
        if (!error)
            return "";
        if (error == XCB_CONN_CLOSED_PARSE_ERR)
            return "not a display name (one is [host]:number[.screen], as :0)";
        if (error == XCB_CONN_CLOSED_MEM_INSUFFICIENT)
            return "out of memory";
        const Reach reach = host.empty() || host == "unix" || host[0] == '/'
                                ? ReachLocal(number)
                                : ReachRemote(host, number);
        if (!reach.Connected)
            return reach.Why;
        // A server that refuses with a reason has said why.
        if (std::string reason = serverSays.FirstLine(); !reason.empty())
            return "the X server refused the connection: " + reason;
        // One that takes the socket but not the client and says nothing
        // may be starting afresh: a server that resets when its last
        // client leaves does so after the toolkit's failed try. It is
        // asked again.
        if (attempt == 10)
            return reach.Why;
        ::usleep(50 * 1000);
    }
}

namespace {

struct HeldMessage {
    QtMsgType Type;
    std::string Category, File, Function, Text;
    int Line;
};

const char* StartingDisplay = nullptr;
QtMessageHandler Previous = nullptr;
std::vector<HeldMessage>* Held = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        Held->push_back({type, context.category ? context.category : "",
                         context.file ? context.file : "", context.function ? context.function : "",
                         text.toStdString(), context.line});
        return;
    }
    // The platform did not start: Qt would abort with a page about plugins
    // and reinstalling. What failed is the display.
    const std::string display = StartingDisplay ? StartingDisplay : "";
    std::string why = WhyDisplayFails(StartingDisplay);
    if (why.empty()) {
        // It opens now: it went away and came back, or the failure was
        // something after the connection; the toolkit's own words then.
        std::string what = text.toStdString();
        what = what.substr(0, what.find('\n'));
        why = "the toolkit could not start on it: " + what;
    }
    Refuse("cannot open the X display '" + display + "': " + why);
}

// The toolkit does not expect its server to die while it starts: reading
// the screens' properties over a connection just broken, it follows a
// reply that never came (a crash, seen with the server killed some 10 ms
// into the start). A fault while it starts is that when the display no
// longer takes connections; anything else stays a crash.
sockaddr_un LocalAddress[2]{}; // the abstract name and the path
socklen_t LocalLength[2]{};
// A display over TCP: the addresses its name resolved to before the start
// (a lookup is no business of a signal handler).
sockaddr_storage RemoteAddress[4]{};
socklen_t RemoteLength[4]{};
int RemoteCount = 0;
char FaultLine[160];
std::size_t FaultLineLength = 0;
struct sigaction FaultPrevious[2]{};
constexpr int Faults[2] = {SIGSEGV, SIGBUS};

// Whether a server listens at `address`: a connection that is refused, or
// not made within 200 ms, is not taken. Async-signal-safe.
bool RemoteTakesConnection(const sockaddr_storage& address, socklen_t length) {
    int fd = ::socket(address.ss_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return true;
    bool taken = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    if (!taken && errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        int error = 0;
        socklen_t size = sizeof error;
        taken = ::poll(&p, 1, 200) == 1 &&
                ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
    }
    ::close(fd);
    return taken;
}

bool DisplayTakesConnections() {
    if (RemoteCount > 0) {
        for (int i = 0; i < RemoteCount; ++i)
            if (RemoteTakesConnection(RemoteAddress[i], RemoteLength[i]))
                return true;
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return true;
        const bool taken =
            ::connect(fd, reinterpret_cast<const sockaddr*>(&LocalAddress[i]), LocalLength[i]) == 0;
        ::close(fd);
        if (taken)
            return true;
    }
    return false;
}

// A server that is being killed closes our connection before its
// listening sockets, and may take one more connection in between: asked
// again over some 400 ms, a server still taking them all is alive.
bool DisplayAnswers() {
    if (LocalLength[0] == 0 && RemoteCount == 0)
        return true; // nothing to ask: the crash stands
    for (long ms : {0L, 20L, 50L, 100L, 200L}) {
        timespec pause{0, ms * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
        if (!DisplayTakesConnections())
            return false;
    }
    return true;
}

void OnStartFault(int) {
    // Async-signal-safe from here: socket, connect, poll, dup2, write, _exit.
    const bool alive = DisplayAnswers();
    GiveStderrBack();
    if (alive)
        return; // the handler is gone (SA_RESETHAND): the fault comes again, a crash
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, FaultLine, FaultLineLength);
    ::_exit(1);
}

// Resolved now, while a lookup may still block: the handler only connects.
void ResolveRemote(const std::string& host, int number) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(6000 + number).c_str(), &hints, &found) != 0)
        return;
    for (const addrinfo* a = found; a && RemoteCount < 4; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        std::memcpy(&RemoteAddress[RemoteCount], a->ai_addr, a->ai_addrlen);
        RemoteLength[RemoteCount++] = socklen_t(a->ai_addrlen);
    }
    ::freeaddrinfo(found);
}

void CatchStartFaults(const char* display) {
    char* host = nullptr;
    int number = 0;
    const bool parsed = display && xcb_parse_display(display, &host, &number, nullptr);
    const std::string name = host ? host : "";
    std::free(host);
    if (!parsed)
        return;
    const bool local = name.empty() || name == "unix";
    if (!local && name[0] != '/')
        ResolveRemote(name, number);
    if (!local && RemoteCount == 0)
        return;
    const std::string path = LocalSocketPath(number);
    for (int i = 0; i < 2 && local; ++i) {
        sockaddr_un& a = LocalAddress[i];
        a.sun_family = AF_UNIX;
        // The abstract name is the path behind a NUL byte.
        std::snprintf(a.sun_path + (i == 0 ? 1 : 0), sizeof a.sun_path - 1, "%s", path.c_str());
        LocalLength[i] = socklen_t(offsetof(sockaddr_un, sun_path) + (i == 0 ? 1 : 0) +
                                   path.size() + (i == 0 ? 0 : 1));
    }
    FaultLineLength = std::size_t(std::snprintf(
        FaultLine, sizeof FaultLine,
        "tickwell: the X display '%s' went away while the clock was starting\n", display));
    FaultLineLength = std::min(FaultLineLength, sizeof FaultLine - 1);
    struct sigaction action {};
    action.sa_handler = OnStartFault;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (int i = 0; i < 2; ++i)
        sigaction(Faults[i], &action, &FaultPrevious[i]);
}

void StopCatchingStartFaults() {
    if (LocalLength[0] == 0 && RemoteCount == 0)
        return;
    for (int i = 0; i < 2; ++i)
        sigaction(Faults[i], &FaultPrevious[i], nullptr);
    LocalLength[0] = LocalLength[1] = 0;
    RemoteCount = 0;
}

// Xlib's own word on a connection that broke is the toolkit's line, two
// of its own and exit(), whose destructors talk to the server that is
// gone. Once the toolkit has started (it sets its handler as it connects),
// one line instead, and no destructors: Xlib calls this when a cursor or a
// property it reads for the toolkit meets the broken connection.
int OnXlibConnectionLost(Display*) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "tickwell: the connection to the X display '%s' broke: its server is gone\n",
                 display ? display : "");
    std::fflush(nullptr);
    ::_exit(1);
}

// While the toolkit starts, an exit() from inside it is its connection
// breaking (its Xlib handler, its event reader): what it and Xlib wrote is
// in the held stderr, and one line says what happened.
void OnExitWhileStarting() {
    if (!StartingDisplay)
        return;
    GiveStderrBack();
    std::fprintf(stderr, "tickwell: the X display '%s' went away while the clock was starting\n",
                 StartingDisplay);
    std::fflush(nullptr);
    ::_exit(1);
}

// What the libraries wrote while the toolkit started, for the real stderr.
int HeldOutput = -1;

void HoldStderr() {
    // A closed stderr stays closed: the memory file would take its number.
    if (::fcntl(STDERR_FILENO, F_GETFD) < 0)
        return;
    HeldOutput = ::memfd_create("tickwell-start-stderr", MFD_CLOEXEC);
    if (HeldOutput < 0)
        return;
    std::fflush(stderr);
    HeldStderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (HeldStderr < 0 || ::dup2(HeldOutput, STDERR_FILENO) < 0) {
        if (HeldStderr >= 0)
            ::close(HeldStderr);
        HeldStderr = -1;
        ::close(HeldOutput);
        HeldOutput = -1;
    }
}

// The start went through: what was written meanwhile is only late.
void ReleaseStderr() {
    std::fflush(stderr);
    GiveStderrBack();
    if (HeldOutput < 0)
        return;
    char buffer[4096];
    ssize_t n;
    off_t at = 0;
    while ((n = ::pread(HeldOutput, buffer, sizeof buffer, at)) > 0) {
        at += n;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(STDERR_FILENO, buffer + done, std::size_t(n - done));
            if (w <= 0)
                break;
            done += w;
        }
    }
    ::close(HeldOutput);
    HeldOutput = -1;
}

} // namespace

ToolkitStartGuard::ToolkitStartGuard(const char* display) {
    StartingDisplay = display;
    Held = new std::vector<HeldMessage>;
    Previous = qInstallMessageHandler(HoldMessage);
    CatchStartFaults(display);
    HoldStderr();
    static const bool registered = std::atexit(OnExitWhileStarting) == 0;
    (void)registered;
}

ToolkitStartGuard::~ToolkitStartGuard() {
    StopCatchingStartFaults();
    ReleaseStderr();
    // Process-wide: replaces the toolkit's for the rest of the run.
    XSetIOErrorHandler(OnXlibConnectionLost);
    qInstallMessageHandler(Previous);
    for (const HeldMessage& m : *Held) {
        QMessageLogContext context(m.File.empty() ? nullptr : m.File.c_str(), m.Line,
                                   m.Function.empty() ? nullptr : m.Function.c_str(),
                                   m.Category.empty() ? nullptr : m.Category.c_str());
        qt_message_output(m.Type, context, QString::fromStdString(m.Text));
    }
    delete Held;
    Held = nullptr;
    StartingDisplay = nullptr;
}

} // namespace win::toolkit

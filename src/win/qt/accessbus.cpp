// The accessibility bridge looks for its bus the first time anything asks
// whether accessibility is on, which the first ShowWindow does, and asks
// the session bus for it. How a screen reader reaches the clock:
// - DBUS_SESSION_BUS_ADDRESS set: the bridge asks that bus, as on any
//   desktop, and follows the screen reader being switched on later;
// - not set, but the session has its bus at $XDG_RUNTIME_DIR/bus (a
//   systemd user session): that address, which the bus library would try
//   first anyway;
// - neither: no bus a screen reader could share with the clock, so
//   accessibility stays off. The bridge's own fallbacks need a session bus
//   to find the accessibility bus on (the toolkit reads the root window's
//   AT_SPI_BUS only once connected to one), and the bus library's fallback
//   is to launch a bus: the address names a transport that does not
//   exist, which every D-Bus library refuses without a round trip.
// AT_SPI_BUS_ADDRESS, when set, is left to the toolkit either way.
#include "win/qt/accessbus.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace win::toolkit {
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// The session's bus socket, when it is there and the user's own.
std::string RuntimeBus() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/')
        return {};
    std::string path = std::string(runtime) + "/bus";
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        return {};
    return path;
}

} // namespace

void ChooseSessionBus() {
    if (Set("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const std::string socket = RuntimeBus();
    // Socket paths with characters an address would have to escape are
    // left alone; the bus library would skip them too.
    if (!socket.empty() && socket.find_first_of(",;=%") == std::string::npos) {
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).c_str(), 1);
        return;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace win::toolkit

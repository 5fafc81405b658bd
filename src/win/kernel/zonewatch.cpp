#include "win/kernel/zonewatch.h"

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <sys/stat.h>

namespace win::kernel {
namespace {

// What tells one zone file from another: the file the name leads to, as
// the C library opens it (a link re-linked leads to another file, a file
// rewritten in place keeps its inode but not its times or size). The
// link's own entry tells nothing more: a link to another name of the same
// file is the same zone.
struct ZoneFile {
    bool Exists = false;
    dev_t Dev = 0;
    ino_t Ino = 0;
    timespec Modified{}, Changed{};
    off_t Size = 0;
    std::string Path;

    bool operator==(const ZoneFile& o) const {
        auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return Exists == o.Exists && Path == o.Path && Dev == o.Dev && Ino == o.Ino &&
               same(Modified, o.Modified) && same(Changed, o.Changed) && Size == o.Size;
    }
};

// The file the C library takes the zone from: the one TZ names (with or
// without its leading colon, absolute or under the zone directory), or the
// system's when TZ is not set. An empty TZ is UTC, and a rule such as
// "EST5EDT" that names no file has nothing to follow.
std::string ZonePath() {
    const char* tz = std::getenv("TZ");
    if (!tz)
        return "/etc/localtime";
    if (*tz == ':')
        ++tz;
    if (!*tz)
        return {};
    if (*tz == '/')
        return tz;
    const char* dir = std::getenv("TZDIR");
    return std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + tz;
}

ZoneFile Look() {
    ZoneFile f;
    f.Path = ZonePath();
    if (f.Path.empty())
        return f;
    struct stat target {};
    if (::stat(f.Path.c_str(), &target) != 0)
        return f;
    f.Exists = true;
    f.Dev = target.st_dev;
    f.Ino = target.st_ino;
    f.Modified = target.st_mtim;
    f.Changed = target.st_ctim;
    f.Size = target.st_size;
    return f;
}

// tzset() alone reads the file again only when TZ changed, and then only
// if the file's second of modification did: TZ is given another value for
// a moment, so that the next tzset() reads the zone afresh. Only the value
// of a variable that is there is swapped (or the variable added and taken
// away again), and only when the zone really changed.
void ReadZoneAgain() {
    const char* tz = std::getenv("TZ");
    const bool had = tz != nullptr;
    const std::string saved = had ? tz : "";
    ::setenv("TZ", "UTC0", 1);
    ::tzset();
    if (had)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

} // namespace

void FollowZoneChanges() {
    static std::mutex lock;
    std::lock_guard guard(lock);
    static bool known = false;
    static ZoneFile last;
    ZoneFile now = Look();
    if (known && now == last)
        return;
    if (known)
        ReadZoneAgain();
    else
        ::tzset();
    last = std::move(now);
    known = true;
}

} // namespace win::kernel

#include "win/kernel/zonewatch.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win::kernel {
namespace {

// How often the mount table is asked about at most: a file mounted over
// the zone shows within this and a tick.
constexpr long long MountLookMs = 1900;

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

// What the environment says about where the zone is: a program that sets
// TZ again (and calls tzset, as it must) has the watch moved to the new
// file at the next look, which costs reading two variables.
std::string ZoneNaming() {
    const char* tz = std::getenv("TZ");
    const char* dir = std::getenv("TZDIR");
    std::string s = tz ? std::string("1") + tz : std::string("0");
    s += '\0';
    if (dir)
        s += dir;
    return s;
}

std::string DirName(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An inotify watch on the file and on the directory of every link on the
// way to it, and a watch on the process's mounts: a file mounted over the
// zone's raises no inotify event (the path now leads elsewhere, nothing was
// written), but it changes the mount table, whose file reports urgent data
// to a poll. A watch is made again whenever it saw something, on the file
// the name leads to then.
struct Watch {
    int Notify = -1;
    int Mounts = -1;
    bool Made = false;
    long long LastMountLook = 0; // ms, CLOCK_MONOTONIC_COARSE
    bool Blind = false;    // a directory on the way could not be watched
    std::string Naming;    // the environment the watches were made for
    struct Entry {
        int Wd;
        std::string Name; // the entry of the directory that matters; empty: the file itself
    };
    std::vector<Entry> Entries;
    bool Known = false;
    ZoneFile Last;

    void Close() {
        if (Notify >= 0)
            ::close(Notify);
        if (Mounts >= 0)
            ::close(Mounts);
        Notify = Mounts = -1;
        Entries.clear();
        Made = Known = Blind = false;
        LastMountLook = 0;
    }

    void Make() {
        Made = true;
        Blind = false;
        Naming = ZoneNaming();
        if (Mounts < 0) {
            Mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
            // A table just opened may report the changes before it.
            pollfd fd{Mounts, POLLPRI, 0};
            if (Mounts >= 0)
                ::poll(&fd, 1, 0);
        }
        if (Notify < 0)
            Notify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (Notify < 0)
            return;
        for (const Entry& e : Entries)
            ::inotify_rm_watch(Notify, e.Wd);
        Entries.clear();
        std::string path = ZonePath();
        if (path.empty())
            return; // nothing on disk to follow until TZ changes
        constexpr uint32_t entryEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
        constexpr uint32_t fileEvents =
            IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF;
        // A chain of links as long as the kernel follows.
        for (int hop = 0; hop < 40; ++hop) {
            const int wd = ::inotify_add_watch(Notify, DirName(path).c_str(), entryEvents);
            if (wd < 0) {
                Blind = true;
                return;
            }
            Entries.push_back({wd, BaseName(path)});
            char target[PATH_MAX];
            const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
            if (n <= 0)
                break;
            target[n] = '\0';
            path = target[0] == '/' ? std::string(target) : DirName(path) + "/" + target;
        }
        // Missing for now: its directory's watch sees it come.
        const int wd = ::inotify_add_watch(Notify, path.c_str(), fileEvents);
        if (wd >= 0)
            Entries.push_back({wd, {}});
    }

    bool Matters(const inotify_event& e) const {
        // Events lost: anything may have happened. A watch taken away by
        // the kernel (its file gone) reports as its own; one taken away
        // here, when the watches were made again, has left the list.
        if (e.mask & IN_Q_OVERFLOW)
            return true;
        for (const Entry& w : Entries) {
            if (w.Wd != e.wd)
                continue;
            // The directory's own events carry no name.
            return w.Name.empty() || e.len == 0 || w.Name == e.name;
        }
        return false;
    }

    // Reads what the watch has seen: true when the zone may have changed.
    bool Drain() {
        bool seen = false;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(Notify, buffer, sizeof buffer);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                seen = seen || Matters(*e);
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return seen;
    }

    // Has the mount table changed since it was last asked? Asked at most
    // every MountLook: a machine's mounts change with every container and
    // removable disk, nearly always elsewhere than over the zone, and the
    // loop does not wait on them for that reason; a read of the time
    // within that long of the last look asks nothing.
    bool MountsChanged() {
        if (Mounts < 0)
            return false;
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
        const long long ms = (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
        if (ms - LastMountLook < MountLookMs && LastMountLook != 0)
            return false;
        LastMountLook = ms;
        pollfd fd{Mounts, POLLPRI, 0};
        return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLPRI | POLLERR));
    }

    // Looks at the file; `written`: something wrote it, which a rewrite
    // within the same clock tick of the file system's times would hide.
    void Follow(bool written) {
        ZoneFile now = Look();
        if (Known && now == Last && !written)
            return;
        if (Known)
            ReadZoneAgain();
        else
            ::tzset();
        Last = std::move(now);
        Known = true;
    }

    // Something fired, or the environment changed: the watches go where
    // the name leads now, then the file is looked at (in that order, so
    // that a change between the two is still seen next time).
    void Renew(bool written) {
        Make();
        Follow(written);
    }
};

// The time of day may be asked from any thread (check.h); the lock also
// keeps a fork on another thread from copying a watch half renewed.
std::mutex Lock;
Watch TheWatch;

// A child of fork shares the parent's inotify instance, and the mount
// table it reads is the parent's namespace even after the child unshares
// its own: the child starts a watch of its own at its first look.
void ForgetInChild() {
    TheWatch.Close();
    Lock.unlock();
}

void Prepare() {
    Lock.lock();
}
void Resume() {
    Lock.unlock();
}

void EnsureForkHandlers() {
    static const bool once = (::pthread_atfork(Prepare, Resume, ForgetInChild), true);
    (void)once;
}

// The watch's part of a look, under the lock.
void LookLocked() {
    Watch& w = TheWatch;
    if (!w.Made || w.Naming != ZoneNaming()) {
        w.Renew(false);
        return;
    }
    // Without a watch on each directory a change could pass unseen: the
    // file is looked at every time, and the watch tried again.
    if (w.Notify < 0 || w.Blind) {
        w.Renew(false);
        return;
    }
    const bool written = w.Drain();
    if (written || w.MountsChanged())
        w.Renew(written);
}

} // namespace

void FollowZoneChanges() {
    EnsureForkHandlers();
    std::lock_guard guard(Lock);
    LookLocked();
}

} // namespace win::kernel

#include "win/kernel/filestore.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <csignal>
#include <ctime>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace win::kernel {

namespace {

using Clock = std::chrono::steady_clock;

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false; // EFBIG under a file-size limit among them
        }
        data.remove_prefix(size_t(n));
    }
    return true;
}

ReadStatus ReadOpened(int fd, std::string& content) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > MaxFileBytes) {
        ::close(fd);
        return ReadStatus::Failed;
    }
    content.reserve(size_t(st.st_size));
    char chunk[16384];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || content.size() + size_t(n) > MaxFileBytes) {
            ::close(fd);
            content.clear();
            return ReadStatus::Failed;
        }
        if (n == 0)
            break;
        content.append(chunk, size_t(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

// A temporary file's name: the file's own with a middle that no one would
// choose for a copy of theirs, random letters, and a check over them, so
// that RemoveStaleTemporariesAt takes a user's ".TIKWEL.INI.backup" (or
// any other name beside the file) for what it is: not ours.
constexpr std::string_view TemporaryMiddle = ".~tickwell-write.";
constexpr size_t TemporaryRandomLength = 12;
constexpr size_t TemporaryCheckLength = 4;

char CheckLetter(unsigned value) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    return letters[value % (sizeof letters - 1)];
}

// FNV-1a over the file's name and the random letters, in four letters.
std::string TemporaryCheck(std::string_view name, std::string_view random) {
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](std::string_view text) {
        for (char c : text) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
    };
    mix(name);
    mix("/");
    mix(random);
    std::string check;
    for (size_t i = 0; i < TemporaryCheckLength; ++i, hash /= 36)
        check += CheckLetter(hash);
    return check;
}

} // namespace

std::string NewTemporaryName(const std::string& name) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The generator's state is shared by writes from any thread (check.h).
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    std::string part;
    {
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < TemporaryRandomLength; ++i)
            part += letters[random() % (sizeof letters - 1)];
    }
    return "." + name + std::string(TemporaryMiddle) + part + "." + TemporaryCheck(name, part);
}

bool IsTemporaryNameOf(std::string_view candidate, std::string_view name) {
    const std::string prefix = "." + std::string(name) + std::string(TemporaryMiddle);
    if (candidate.size() != prefix.size() + TemporaryRandomLength + 1 + TemporaryCheckLength ||
        candidate.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view random = candidate.substr(prefix.size(), TemporaryRandomLength);
    return candidate[prefix.size() + TemporaryRandomLength] == '.' &&
           candidate.substr(candidate.size() - TemporaryCheckLength) == TemporaryCheck(name, random);
}

namespace {

// Lock files whose holder kept us waiting the whole bound a moment ago.
// Until then a further write tries once instead of waiting again, so that
// a burst of writes (a dialog's "Ok" writes a dozen keys) costs one wait,
// not one each. Under a mutex, since writes may come from a test's own
// thread (check.h).
std::mutex BusyMutex;
std::map<std::pair<dev_t, ino_t>, Clock::time_point> BusyUntil;

bool RecentlyBusy(const struct stat& st) {
    std::lock_guard lock(BusyMutex);
    auto it = BusyUntil.find({st.st_dev, st.st_ino});
    if (it == BusyUntil.end())
        return false;
    if (Clock::now() < it->second)
        return true;
    BusyUntil.erase(it);
    return false;
}

void MarkBusy(const struct stat& st) {
    std::lock_guard lock(BusyMutex);
    BusyUntil[{st.st_dev, st.st_ino}] = Clock::now() + std::chrono::seconds(1);
}

void Interrupt(int) {}

// A real-time signal of our own, without SA_RESTART, so that it breaks a
// waiting flock off with EINTR.
int InterruptSignal() {
    static const int signo = [] {
        const int s = SIGRTMIN + 3;
        struct sigaction action {};
        action.sa_handler = Interrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        ::sigaction(s, &action, nullptr);
        return s;
    }();
    return signo;
}

timespec ToTimespec(std::chrono::nanoseconds ns) {
    timespec ts{};
    ts.tv_sec = time_t(ns.count() / 1'000'000'000);
    ts.tv_nsec = long(ns.count() % 1'000'000'000);
    return ts;
}

// An exclusive flock within `milliseconds`. The wait is the kernel's own,
// so that writers get the lock in turn: polling with LOCK_NB would lose
// every time to a writer that takes it again at once. A timer aimed at
// this thread ends the wait; it fires again every few milliseconds after
// the bound, in case its first signal came just before flock was entered.
// False with errno EWOULDBLOCK when someone else held the lock throughout.
bool LockWithin(int fd, int milliseconds) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK || milliseconds <= 0)
        return false;
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = InterruptSignal();
    event._sigev_un._tid = ::gettid();
    timer_t timer{};
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0)
        return false;
    itimerspec spec{};
    spec.it_value = ToTimespec(std::chrono::milliseconds(milliseconds));
    spec.it_interval = ToTimespec(std::chrono::milliseconds(5));
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    bool held = false;
    if (::timer_settime(timer, 0, &spec, nullptr) == 0) {
        for (;;) {
            if (::flock(fd, LOCK_EX) == 0) {
                held = true;
                break;
            }
            if (errno != EINTR)
                break;
            if (Clock::now() >= deadline) {
                errno = EWOULDBLOCK;
                break;
            }
        }
    }
    const int saved = errno;
    ::timer_delete(timer);
    errno = saved;
    return held;
}

} // namespace

ReadStatus ReadWholeFile(const std::string& path, std::string& content) {
    content.clear();
    // O_NONBLOCK so that a FIFO planted under the name cannot hang us.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
    return ReadOpened(fd, content);
}

ReadStatus ReadWholeFileAt(const TDirectory& dir, const std::string& name, std::string& content) {
    content.clear();
    if (!dir.Opened())
        return ReadStatus::Failed;
    // Never opened unless a plain file: opening a device may do something.
    struct stat st {};
    if (::fstatat(dir.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    if (!S_ISREG(st.st_mode))
        return ReadStatus::Failed;
    int fd = ::openat(dir.Fd(), name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0)
        return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
    return ReadOpened(fd, content);
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool MakeDirectories(const std::string& dir) {
    if (dir.empty())
        return false;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    std::string parent = DirectoryOf(dir);
    if (parent != dir && parent != "." && parent != "/" && !MakeDirectories(parent))
        return false;
    if (::mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST)
        return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    return false;
}

TDirectory::TDirectory(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
}

TDirectory::~TDirectory() {
    if (fd_ >= 0)
        ::close(fd_);
}

FileLock::FileLock(const TDirectory& dir, const std::string& name, const std::string& guarded) {
    if (!dir.Opened())
        return;
    // Never blocking: a FIFO planted under the lock file's name would hold
    // an open for reading until someone writes to it, and the clock with it.
    const int flags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
    struct stat before {};
    if (::fstatat(dir.Fd(), name.c_str(), &before, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(before.st_mode)) {
        refused_ = true; // a link, a FIFO, a device: never opened
        return;
    }
    bool created = false;
    int fd = ::openat(dir.Fd(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | flags, 0600);
    if (fd >= 0)
        created = true;
    else if (errno == EEXIST)
        fd = ::openat(dir.Fd(), name.c_str(), O_RDWR | flags);
    // flock needs no more than a descriptor for reading.
    if (fd < 0 && errno == EACCES)
        fd = ::openat(dir.Fd(), name.c_str(), O_RDONLY | flags);
    if (fd < 0) {
        refused_ = errno == ELOOP; // swapped for a link since
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        refused_ = true;
        ::close(fd);
        return;
    }
    if (created) {
        // A lock file made by root beside another user's file must not
        // lock that user out of it: it belongs to the file's owner.
        struct stat owner {};
        if (::fstatat(dir.Fd(), guarded.c_str(), &owner, AT_SYMLINK_NOFOLLOW) != 0)
            ::fstat(dir.Fd(), &owner);
        if ((owner.st_uid != st.st_uid || owner.st_gid != st.st_gid) &&
            ::fchown(fd, owner.st_uid, owner.st_gid) != 0) {
            // Not root: the lock file is ours, like the file we may write.
        }
    } else if (st.st_uid == ::geteuid() && (st.st_mode & 077) != 0) {
        // Lock files of older versions were readable by everyone, and a
        // read-only descriptor is all that flock needs to hold one.
        ::fchmod(fd, st.st_mode & 0700);
    }

    const int wait = RecentlyBusy(st) ? 0 : LockWaitMilliseconds;
    const bool held = LockWithin(fd, wait);
    const bool busy = !held && errno == EWOULDBLOCK;
    if (held) {
        fd_ = fd;
        return;
    }
    ::close(fd);
    if (busy && wait > 0)
        MarkBusy(st);
}

FileLock::~FileLock() {
    if (fd_ >= 0)
        ::close(fd_); // closing the descriptor releases the lock
}

bool MayReplaceAt(const TDirectory& dir, const std::string& name) {
    if (!dir.Opened())
        return false;
    struct stat st {};
    if (::fstatat(dir.Fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0)
        return false;
    return ::faccessat(dir.Fd(), name.c_str(), W_OK, 0) == 0;
}

bool ReplaceFileAt(const TDirectory& dir, const std::string& name, std::string_view content) {
    if (!dir.Opened())
        return false;
    struct stat old {};
    const bool exists = ::fstatat(dir.Fd(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        return false;
    // A rename would leave the other names of the file with the old text.
    if (exists && (!S_ISREG(old.st_mode) || old.st_nlink > 1))
        return false;

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = NewTemporaryName(name);
        // A new file gets what the umask leaves of 0666; a replacement is
        // private until it has the old file's owner and mode.
        const int flags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
        fd = ::openat(dir.Fd(), temp.c_str(), flags, exists ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;

    bool ok = true;
    if (exists) {
        struct stat made {};
        ok = ::fstat(fd, &made) == 0;
        // Owner first: a change of owner clears the set-id bits that the
        // mode then puts back.
        if (ok && (made.st_uid != old.st_uid || made.st_gid != old.st_gid))
            ok = ::fchown(fd, old.st_uid, old.st_gid) == 0;
        ok = ok && ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    ok = ok && WriteAll(fd, content) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::renameat(dir.Fd(), temp.c_str(), dir.Fd(), name.c_str()) == 0;
    if (!ok) {
        ::unlinkat(dir.Fd(), temp.c_str(), 0);
        return false;
    }
    ::fsync(dir.Fd());
    return true;
}

bool ReplaceFileAtomically(const std::string& target, std::string_view content) {
    TDirectory dir(DirectoryOf(target));
    return ReplaceFileAt(dir, BaseOf(target), content);
}

void RemoveStaleTemporariesAt(const TDirectory& dir, const std::string& name) {
    if (!dir.Opened())
        return;
    int fd = ::openat(dir.Fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr) {
        ::close(fd);
        return;
    }
    // A temporary file is ours when its name says so and it belongs to us
    // or to the owner of the file it was to replace (root's writes give it
    // that owner before they fill it). Older versions named theirs with any
    // six letters after the file's name, as a user may name a copy: those
    // are left alone.
    struct stat guarded {};
    const bool hasGuarded = ::fstatat(dir.Fd(), name.c_str(), &guarded, AT_SYMLINK_NOFOLLOW) == 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryNameOf(entry->d_name, name))
            continue;
        struct stat st {};
        if (::fstatat(dir.Fd(), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_nlink != 1)
            continue;
        if (st.st_uid == ::geteuid() || (hasGuarded && st.st_uid == guarded.st_uid))
            ::unlinkat(dir.Fd(), entry->d_name, 0);
    }
    ::closedir(listing);
}

} // namespace win::kernel

// The Windows directory misbehaving under a running clock: read-only, full,
// deleted, its TIKWEL.INI turned into a directory. The clock keeps running,
// no half-written file is ever left, and no write claims to have happened
// when it did not.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "reliability.h"

namespace reliability {
namespace {

enum class TFault {
    ReadOnlyFile,
    ReadOnlyDirectory,
    FullFileSystem,
    FileSizeLimit,
    DirectoryDeleted,
    ProfileIsADirectory,
    LockHeldElsewhere,
};

struct TFaultCase {
    const char* Name;
    TFault Fault;
    bool WritesFail; // while the fault lasts, no write to TIKWEL.INI can land
    friend void PrintTo(const TFaultCase& c, std::ostream* os) { *os << c.Name; }
};

const char* const Profile =
    "; kept by hand\n"
    "[Clock]\n"
    "Top=1\n"
    "Version=544\n"
    "Type=1\n"
    "Title=1\n"
    "X=20\n"
    "Y=30\n"
    "Width=140\n"
    "Height=120\n"
    "[Mine]\n"
    "note=not the clock's\n";

class Faults : public ReliabilityTest, public ::testing::WithParamInterface<TFaultCase> {
protected:
    void TearDown() override {
        // Undo every fault before anything tries to clean up.
        Clock.reset();
        if (Mounted)
            umount2(WinDir.c_str(), MNT_DETACH);
        if (Limited)
            setrlimit(RLIMIT_FSIZE, &SavedLimit);
        if (Holder > 0) {
            kill(Holder, SIGKILL);
            waitpid(Holder, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::permissions(WinDir, std::filesystem::perms::owner_all, ignored);
        ReliabilityTest::TearDown();
    }

    // A memory file system of `kb` kilobytes over the Windows directory;
    // false where this process may not mount one.
    bool MountSmallFileSystem(int kb) {
        std::string options = "size=" + std::to_string(kb) + "k,mode=0755";
        if (mount("tickwell-test", WinDir.c_str(), "tmpfs", 0, options.c_str()) != 0)
            return false;
        Mounted = true;
        return true;
    }

    // Sets the fault up; false (with a reason) where it cannot be made here.
    bool Inject(TFault fault, std::string* why) {
        namespace fs = std::filesystem;
        const fs::path ini = WinDir / "TIKWEL.INI";
        switch (fault) {
        case TFault::ReadOnlyFile:
            fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
            return true;
        case TFault::ReadOnlyDirectory:
            if (geteuid() != 0) {
                fs::permissions(WinDir, fs::perms::owner_read | fs::perms::owner_exec);
                return true;
            }
            // Mode bits do not stop root: a read-only mount does.
            if (!Mounted ||
                mount(nullptr, WinDir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
                *why = "cannot remount the Windows directory read-only";
                return false;
            }
            return true;
        case TFault::FullFileSystem: {
            if (!Mounted) {
                *why = "no small file system could be mounted";
                return false;
            }
            // Fill every last block.
            FILE* filler = std::fopen((WinDir / "filler").c_str(), "wb");
            if (!filler)
                return false;
            std::setvbuf(filler, nullptr, _IONBF, 0);
            const std::string block(512, 'f');
            while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
            }
            std::fputc('f', filler); // and the odd bytes of the last block
            std::fclose(filler);
            return true;
        }
        case TFault::FileSizeLimit: {
            // No file of this process may grow past half the profile's size:
            // the next rewrite of the profile fails part way through.
            getrlimit(RLIMIT_FSIZE, &SavedLimit);
            rlimit limit = SavedLimit;
            limit.rlim_cur = rlim_t(fs::file_size(ini) / 2);
            signal(SIGXFSZ, SIG_IGN);
            Limited = setrlimit(RLIMIT_FSIZE, &limit) == 0;
            if (!Limited)
                *why = "cannot lower RLIMIT_FSIZE";
            return Limited;
        }
        case TFault::DirectoryDeleted:
            fs::remove_all(WinDir);
            return true;
        case TFault::ProfileIsADirectory:
            fs::remove(ini);
            fs::create_directory(ini);
            WriteBytes(ini / "inside", "untouched");
            return true;
        case TFault::LockHeldElsewhere:
            return HoldLock(WinDir / ".TIKWEL.INI.lock", why);
        }
        return false;
    }

    // Files in the Windows directory that are neither the two profiles, nor
    // their lock files, nor what the test itself put there.
    std::vector<std::string> Strays() const {
        static const std::set<std::string> expected = {"TIKWEL.INI", "WIN.INI", ".TIKWEL.INI.lock",
                                                       ".WIN.INI.lock", "filler"};
        std::vector<std::string> strays;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(WinDir, ignored))
            if (!expected.count(entry.path().filename().string()))
                strays.push_back(entry.path().filename().string());
        return strays;
    }

    // Another process takes the lock and keeps it, like a clock stopped in
    // the middle of a save, until the test ends (or for 20 seconds, so that
    // a clock that waits for it fails the test instead of hanging it).
    bool HoldLock(const std::filesystem::path& lock, std::string* why) {
        int ready[2];
        if (pipe(ready) != 0)
            return false;
        Holder = fork();
        if (Holder == 0) {
            int fd = open(lock.c_str(), O_RDONLY | O_CREAT, 0600);
            if (fd < 0 || flock(fd, LOCK_EX) != 0)
                _exit(1);
            [[maybe_unused]] ssize_t n = write(ready[1], "x", 1);
            sleep(20);
            _exit(0);
        }
        close(ready[1]);
        char c = 0;
        const bool held = Holder > 0 && read(ready[0], &c, 1) == 1;
        close(ready[0]);
        if (!held)
            *why = "no process could take the lock";
        return held;
    }

    bool Mounted = false;
    bool Limited = false;
    pid_t Holder = -1;
    rlimit SavedLimit{};
};

TEST_P(Faults, ClockRunsAndNoWriteIsLostOrClaimed) {
    const TFaultCase& c = GetParam();
    const bool wantMount = c.Fault == TFault::FullFileSystem ||
                           (c.Fault == TFault::ReadOnlyDirectory && geteuid() == 0);
    if (wantMount && !MountSmallFileSystem(c.Fault == TFault::FullFileSystem ? 64 : 1024))
        GTEST_SKIP() << "this process may not mount a file system";
    PutFile("TIKWEL.INI", Profile);
    PutFile("WIN.INI", "[windows]\nload=other.exe\n[Desktop]\nPattern=(None)\n");

    TTickwell* clock = Start();
    ASSERT_NE(clock, nullptr);
    const HWND hwnd = clock->HWindow;
    ASSERT_EQ(Tick(2), 2);

    std::string why;
    if (!Inject(c.Fault, &why))
        GTEST_SKIP() << why;
    const std::string old = FileBytes("TIKWEL.INI");

    // The clock goes on through every write the program tries: the dialog's
    // "Ok" with a new face, a title toggle, the placement at the end.
    EXPECT_EQ(Tick(3), 3);
    EXPECT_EQ(CurrentTime.Second, 35);
    ASSERT_TRUE(Config(ChoosingFace(IdDigital)));
    EXPECT_EQ(ClockSettings.FaceType, 2); // what it runs with, written or not
    SendMessage(hwnd, WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_EQ(ClockSettings.HasTitle, 0);
    EXPECT_EQ(Tick(3), 3);
    EXPECT_EQ(CurrentTime.Second, 38);
    EXPECT_TRUE(IsWindow(hwnd));

    // A write says what it did.
    const std::string beforeProbe = FileBytes("TIKWEL.INI");
    const BOOL probed = WritePrivateProfileString("Probe", "key", "written", ProfileName);
    char back[32] = {};
    GetPrivateProfileString("Probe", "key", "absent", back, sizeof back, ProfileName);
    if (probed) {
        EXPECT_FALSE(c.WritesFail) << "a write that could not land returned TRUE";
        EXPECT_STREQ(back, "written");
        EXPECT_NE(FileBytes("TIKWEL.INI").find("key=written"), std::string::npos);
    } else {
        EXPECT_TRUE(c.WritesFail) << "a write that could land returned FALSE";
        EXPECT_STREQ(back, "absent");
        EXPECT_EQ(FileBytes("TIKWEL.INI"), beforeProbe);
    }

    Close();
    EXPECT_TRUE(Strays().empty()) << "left behind: " << ::testing::PrintToString(Strays());
    const std::string now = FileBytes("TIKWEL.INI");
    if (c.WritesFail) {
        EXPECT_EQ(now, old) << "the profile changed although no write could land";
    } else {
        // The new file, whole: what the program wrote reads back.
        EXPECT_EQ(GetPrivateProfileInt(ClockSection, "Type", 0, ProfileName), 2u);
        EXPECT_EQ(GetPrivateProfileInt(ClockSection, "Title", 9, ProfileName), 0u);
        EXPECT_NE(GetPrivateProfileInt(ClockSection, "Width", 0, ProfileName), 0u);
    }
    if (c.Fault == TFault::ProfileIsADirectory) {
        EXPECT_EQ(ReadBytes(WinDir / "TIKWEL.INI" / "inside"), "untouched");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Directory, Faults,
    ::testing::Values(TFaultCase{"ReadOnlyFile", TFault::ReadOnlyFile, true},
                      TFaultCase{"ReadOnlyDirectory", TFault::ReadOnlyDirectory, true},
                      TFaultCase{"FullFileSystem", TFault::FullFileSystem, true},
                      TFaultCase{"FileSizeLimit", TFault::FileSizeLimit, true},
                      TFaultCase{"DirectoryDeleted", TFault::DirectoryDeleted, false},
                      TFaultCase{"ProfileIsADirectory", TFault::ProfileIsADirectory, true},
                      TFaultCase{"LockHeldElsewhere", TFault::LockHeldElsewhere, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// A profile too large to be ours reads as defaults, and a write, which
// could not keep what it cannot read, refuses rather than replace it.
TEST_F(ReliabilityTest, AProfileTooLargeToReadIsNeverReplaced) {
    const std::filesystem::path ini = WinDir / "TIKWEL.INI";
    PutFile("TIKWEL.INI", "[Clock]\nType=2\n");
    std::filesystem::resize_file(ini, (64u << 20) + 1); // sparse: costs no disk
    const auto size = std::filesystem::file_size(ini);
    TTickwell* clock = Start();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(ClockSettings.FaceType, 1); // the default, not the file's 2
    EXPECT_EQ(Tick(2), 2);
    EXPECT_FALSE(WritePrivateProfileString(ClockSection, "Type", "2", ProfileName));
    Close();
    EXPECT_EQ(std::filesystem::file_size(ini), size);
    EXPECT_EQ(ReadBytes(ini).substr(0, 16), "[Clock]\nType=2\n" + std::string(1, '\0'));
}

// What happens beside a profile, seen through inotify: a rewrite that was
// given up is a temporary made in the directory, written and removed again
// instead of renamed over the profile. The temporary is opened as soon as
// it is seen, so that its size as it was removed can still be read.
class AbandonedRewrites {
public:
    explicit AbandonedRewrites(const std::filesystem::path& dir)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), dir_(dir) {
        if (fd_ >= 0)
            inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_MODIFY | IN_MOVED_FROM | IN_DELETE);
    }
    ~AbandonedRewrites() {
        for (auto& [name, temp] : temps_)
            if (temp.Fd >= 0)
                close(temp.Fd);
        if (fd_ >= 0)
            close(fd_);
    }
    bool Watching() const { return fd_ >= 0; }

    // Reads what happened for up to `ms` milliseconds, or until a rewrite
    // was given up or landed, or `stop` says so. Whether one was given up.
    template <typename Stop> bool Wait(int ms, Stop stop) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (Abandoned.empty() && Landed == 0 && !stop() &&
               std::chrono::steady_clock::now() < until) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 50) > 0)
                Read();
        }
        return !Abandoned.empty();
    }

    // Each rewrite given up: the size its temporary had when it was removed
    // (-1 where it was gone before it could be opened).
    std::vector<off_t> Abandoned;
    int Landed = 0; // rewrites renamed over the profile

private:
    struct Temp {
        int Fd = -1;
        bool Written = false;
    };
    void Read() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + e->len);
                const std::string name = e->len ? e->name : "";
                if (name.empty() || name == "TIKWEL.INI" || name == ".TIKWEL.INI.lock")
                    continue;
                Temp& temp = temps_[name];
                if (e->mask & IN_CREATE)
                    temp.Fd = open((dir_ / name).c_str(), O_RDONLY | O_CLOEXEC);
                if (e->mask & IN_MODIFY)
                    temp.Written = true;
                if (e->mask & (IN_MOVED_FROM | IN_DELETE)) {
                    struct stat st {};
                    const bool sized = temp.Fd >= 0 && fstat(temp.Fd, &st) == 0;
                    if ((e->mask & IN_DELETE) && temp.Written)
                        Abandoned.push_back(sized ? st.st_size : -1);
                    Landed += (e->mask & IN_MOVED_FROM) != 0;
                    if (temp.Fd >= 0)
                        close(temp.Fd);
                    temps_.erase(name);
                }
            }
        }
    }
    int fd_;
    std::filesystem::path dir_;
    std::map<std::string, Temp> temps_;
};

// The real program in a process of its own that, unlike this test, leaves
// SIGXFSZ at its default, under a limit smaller than its profile: the
// first rewrite (the "Title" key at set-up) goes past the limit. The
// clock must not die of it: it goes on ticking, ends normally, and leaves
// the profile as it was and no temporary file behind.
TEST(FileSizeLimit, TheClockSurvivesAWritePastTheLimit) {
    namespace fs = std::filesystem;
    // The test binaries are built in tests/ of the build tree, the program
    // at its top.
    const std::string program =
        fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tickwell";
    ASSERT_EQ(access(program.c_str(), X_OK), 0) << program;

    std::string pattern = (fs::temp_directory_path() / "tickwell-fsize-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    const fs::path winDir = root / "windows";
    const fs::path trace = root / "trace";
    fs::create_directories(winDir);
    constexpr rlim_t Limit = 2048;
    std::string profile = "[Clock]\nTop=1\nVersion=544\n[Mine]\n";
    for (int i = 0; profile.size() < 3900; ++i)
        profile += "note" + std::to_string(i) + "=kept by hand, not the clock's\n";
    WriteBytes(winDir / "TIKWEL.INI", profile);
    AbandonedRewrites rewrites(winDir);
    ASSERT_TRUE(rewrites.Watching()) << "inotify: " << std::strerror(errno);

    std::vector<std::string> env = {"TICKWELL_WINDIR=" + winDir.string(),
                                    "XDG_CONFIG_HOME=" + (root / "config").string(),
                                    "HOME=" + root.string(), "QT_QPA_PLATFORM=offscreen",
                                    "TICKWELL_TRACE=" + trace.string(), "PATH=/usr/bin:/bin"};
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string arg0 = program;
    char* argv[] = {arg0.data(), nullptr};

    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        rlimit limit{Limit, Limit};
        setrlimit(RLIMIT_FSIZE, &limit);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    ASSERT_GT(child, 0);

    int status = 0;
    bool ended = false;
    auto hasEnded = [&] {
        ended = ended || waitpid(child, &status, WNOHANG) == child;
        return ended;
    };
    // Bounds for a loaded machine; each wait ends as soon as it is met.
    const bool rewriteGivenUp = rewrites.Wait(60000, hasEnded);
    // Still running after it: a tick dispatched since (the trace is read
    // from where it stood once the rewrite was given up).
    const auto traced = fs::exists(trace) ? fs::file_size(trace) : 0;
    bool tickedSince = false;
    for (int i = 0; i < 600 && rewriteGivenUp && !tickedSince && !hasEnded(); ++i) {
        tickedSince = ReadBytes(trace).find("WM_TIMER", traced) != std::string::npos;
        if (!tickedSince)
            usleep(50000);
    }
    if (!hasEnded()) {
        kill(child, SIGTERM);
        for (int i = 0; i < 400 && !hasEnded(); ++i)
            usleep(50000);
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the clock did not end on SIGTERM";
    }
    EXPECT_TRUE(rewriteGivenUp) << "no rewrite of the profile went past the file-size limit ("
                                << rewrites.Landed << " landed whole)";
    if (rewriteGivenUp) {
        EXPECT_TRUE(tickedSince) << "the clock did not tick after the write past the limit";
        if (rewrites.Abandoned[0] >= 0) {
            EXPECT_EQ(rewrites.Abandoned[0], off_t(Limit)) << "the temporary was cut at the limit";
        }
    }
    EXPECT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(ReadBytes(winDir / "TIKWEL.INI"), profile);
    std::vector<std::string> strays;
    for (const auto& entry : fs::directory_iterator(winDir)) {
        const std::string name = entry.path().filename().string();
        if (name != "TIKWEL.INI" && name != ".TIKWEL.INI.lock")
            strays.push_back(name);
    }
    EXPECT_TRUE(strays.empty()) << ::testing::PrintToString(strays);
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

} // namespace
} // namespace reliability

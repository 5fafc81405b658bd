// Profile writes among other users, other processes and a directory that
// moves: a write keeps who owns the file and who may read it, never waits
// without end for a lock, and lands whole in one directory or not at all.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "helpers/scratchdir.h"
#include "win/kernel/profilegroup.h"
#include "win/windows.h"

namespace fs = std::filesystem;

namespace {

constexpr LPCSTR File = "TIKWEL.INI";

struct stat StatOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

mode_t ModeOf(const std::string& path) {
    return StatOf(path).st_mode & 07777;
}

class Umask {
public:
    explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
    ~Umask() { ::umask(saved_); }

private:
    mode_t saved_;
};

TEST(ProfileModes, ANewFileGetsWhatTheUmaskLeavesAndAReplacedOneKeepsItsMode) {
    struct Case {
        mode_t Mask;
        int Existing; // -1: no file yet
        mode_t Expected;
    };
    const Case cases[] = {
        {077, -1, 0600}, {027, -1, 0640}, {022, -1, 0644}, {002, -1, 0664},
        {077, 0644, 0644}, {022, 0600, 0600}, {022, 0640, 0640}, {000, 0604, 0604},
    };
    for (const Case& c : cases) {
        ScratchDirs dirs;
        if (c.Existing >= 0) {
            dirs.Write(File, "[Clock]\nTop=1\n");
            fs::permissions(dirs.Path(File), fs::perms(c.Existing));
        }
        Umask mask(c.Mask);
        ASSERT_TRUE(WritePrivateProfileString("Clock", "Type", "2", File));
        ASSERT_TRUE(WriteProfileString("windows", "run", "x"));
        char label[64];
        std::snprintf(label, sizeof label, "umask %03o, file %04o", c.Mask, c.Existing);
        EXPECT_EQ(ModeOf(dirs.Path(File)), c.Expected) << label;
        if (c.Existing < 0) {
            EXPECT_EQ(ModeOf(dirs.Path("WIN.INI")), c.Expected) << label;
            EXPECT_EQ(ModeOf(dirs.Path(".TIKWEL.INI.lock")) & 077, 0u) << label;
        }
    }
}

TEST(ProfileModes, TheLockFileIsItsOwnersOnly) {
    const int existing[] = {-1, 0644, 0666};
    for (int mode : existing) {
        ScratchDirs dirs;
        Umask mask(0);
        if (mode >= 0) {
            dirs.Write(".TIKWEL.INI.lock", "");
            fs::permissions(dirs.Path(".TIKWEL.INI.lock"), fs::perms(mode));
        }
        ASSERT_TRUE(WritePrivateProfileString("Clock", "Type", "2", File));
        EXPECT_EQ(ModeOf(dirs.Path(".TIKWEL.INI.lock")), 0600u) << "lock file was " << mode;
    }
}

// Another process holding the lock, as a stopped clock in the middle of
// a save would: a write gives up in a bounded time, reports nothing done,
// and works again once the lock is free.
TEST(ProfileLock, ALockHeldElsewhereFailsTheWriteInsteadOfWaitingForIt) {
    ScratchDirs dirs;
    dirs.Write(File, "[Clock]\nTop=1\n");
    ASSERT_TRUE(WritePrivateProfileString("Clock", "Type", "1", File)); // makes the lock file
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::string lockPath = dirs.Path(".TIKWEL.INI.lock");
    pid_t holder = ::fork();
    if (holder == 0) {
        int fd = ::open(lockPath.c_str(), O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0)
            ::_exit(1);
        [[maybe_unused]] ssize_t n = ::write(ready[1], "x", 1);
        ::raise(SIGSTOP); // held by a process that does nothing at all
        ::_exit(0);
    }
    ::close(ready[1]);
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    const std::string before = dirs.Read(File);

    // Run on a thread of its own, so that a write that waits for ever ends
    // the test with a failure rather than a hang.
    auto writes = std::async(std::launch::async, [] {
        std::vector<BOOL> results;
        results.push_back(WritePrivateProfileString("Clock", "Type", "2", File));
        {
            win::kernel::TProfileGroup group(File);
            results.push_back(WritePrivateProfileString("Clock", "X", "5", File));
            results.push_back(WritePrivateProfileString("Clock", "Y", "6", File));
        }
        return results;
    });
    const bool returned = writes.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    ::kill(holder, SIGKILL);
    int status = 0;
    ::waitpid(holder, &status, 0);
    ASSERT_TRUE(returned) << "the writes waited for the lock without a bound";
    EXPECT_EQ(writes.get(), (std::vector<BOOL>{FALSE, FALSE, FALSE}));
    EXPECT_EQ(dirs.Read(File), before);

    // The next occasion writes, the lock being free again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_TRUE(WritePrivateProfileString("Clock", "Type", "2", File));
    EXPECT_NE(dirs.Read(File).find("Type=2"), std::string::npos);
}

// As root, through a link, onto other users' files: the file keeps its
// owner, group and mode, its other names keep seeing it, and the lock
// file beside it is its owner's, not root's.
TEST(ProfileOwners, AWriteThroughALinkKeepsWhoOwnsTheFile) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make files of other users";
    ScratchDirs dirs;
    const std::string other = dirs.Root + "/other";
    fs::create_directories(other);
    ASSERT_EQ(::chown(other.c_str(), 4242, 4343), 0);
    const std::string target = other + "/clock.ini";
    ScratchDirs::WriteFile(target, "[Clock]\nTop=1\n");
    ASSERT_EQ(::chown(target.c_str(), 4242, 4343), 0);
    fs::permissions(target, fs::perms(0600));
    fs::create_directories(dirs.WinDir);
    fs::create_symlink(target, dirs.Path(File));

    ASSERT_TRUE(WritePrivateProfileString("Clock", "Type", "2", File));
    EXPECT_TRUE(fs::is_symlink(dirs.Path(File)));
    EXPECT_NE(ScratchDirs::ReadFile(target).value_or("").find("Type=2"), std::string::npos);
    const struct stat st = StatOf(target);
    EXPECT_EQ(st.st_uid, 4242u);
    EXPECT_EQ(st.st_gid, 4343u);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    const struct stat lock = StatOf(other + "/.clock.ini.lock");
    EXPECT_EQ(lock.st_uid, 4242u) << "the lock file would lock its owner out";
    EXPECT_EQ(lock.st_mode & 077, 0u);
}

TEST(ProfileOwners, AFileWithOtherHardLinksIsNotPartedFromThem) {
    ScratchDirs dirs;
    dirs.Write(File, "[Clock]\nTop=1\n");
    const std::string second = dirs.Root + "/second-name.ini";
    fs::create_hard_link(dirs.Path(File), second);
    EXPECT_FALSE(WritePrivateProfileString("Clock", "Type", "2", File));
    EXPECT_EQ(dirs.Read(File), "[Clock]\nTop=1\n");
    EXPECT_EQ(fs::hard_link_count(second), 2u);
}

// Without root: a writable file of someone else's cannot keep its owner
// once replaced, so it is not replaced.
TEST(ProfileOwners, SomeoneElsesWritableFileIsLeftAlone) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another user and become a third";
    ScratchDirs dirs;
    dirs.Write(File, "[Clock]\nTop=1\n");
    fs::permissions(dirs.Root, fs::perms::all);
    fs::permissions(dirs.WinDir, fs::perms::all);
    ASSERT_EQ(::chown(dirs.Path(File).c_str(), 4242, 4242), 0);
    fs::permissions(dirs.Path(File), fs::perms(0666));
    // The helper that writes one key and exits 1 when the write failed. The
    // build directory may be out of the other user's reach (a clone in a
    // private home), so it runs from a copy beside the scratch files.
    const std::string helper = dirs.Root + "/profile_writer";
    fs::copy_file(fs::read_symlink("/proc/self/exe").parent_path() / "profile_writer", helper);
    fs::permissions(helper, fs::perms(0755));
    constexpr int NoUser = 3, NoStart = 4;
    pid_t writer = ::fork();
    if (writer == 0) {
        if (::setgid(4343) != 0 || ::setuid(4343) != 0)
            ::_exit(NoUser);
        ::execl(helper.c_str(), helper.c_str(), File, "Clock", "Type", "1", nullptr);
        ::_exit(NoStart);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), NoUser) << "could not become another user";
    ASSERT_NE(WEXITSTATUS(status), NoStart)
        << "another user cannot start " << helper << " (is the temporary directory private?)";
    EXPECT_EQ(WEXITSTATUS(status), 1) << "the write claimed to have replaced the file";
    EXPECT_EQ(StatOf(dirs.Path(File)).st_uid, 4242u);
    EXPECT_EQ(dirs.Read(File), "[Clock]\nTop=1\n");
}

// The Windows directory swapped with another over and over while a clock
// writes: no temporary file is left in either.
TEST(ProfileDirectory, ADirectorySwappedUnderWritesKeepsNoTemporaryFile) {
    ScratchDirs dirs;
    const std::string other = dirs.Root + "/elsewhere";
    const std::string parked = dirs.Root + "/parked";
    dirs.Write(File, "[Clock]\nTop=1\n");
    ScratchDirs::WriteFile(other + "/" + File, "[Clock]\nTop=1\n");
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        while (!done) {
            ::rename(dirs.WinDir.c_str(), parked.c_str());
            ::rename(other.c_str(), dirs.WinDir.c_str());
            ::rename(parked.c_str(), other.c_str());
        }
    });
    for (int i = 0; i < 400; ++i)
        WritePrivateProfileString("Keys", ("k" + std::to_string(i)).c_str(), "v", File);
    done = true;
    swapper.join();

    // Wherever the directories ended up (a write may also have made the
    // Windows directory anew while it was away).
    std::vector<std::string> strays;
    for (const auto& entry : fs::recursive_directory_iterator(dirs.Root)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".TIKWEL.INI.", 0) == 0 && name != ".TIKWEL.INI.lock")
            strays.push_back(entry.path().string());
    }
    EXPECT_TRUE(strays.empty()) << ::testing::PrintToString(strays);
}

} // namespace

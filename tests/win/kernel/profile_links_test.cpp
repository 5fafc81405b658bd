// Profile files in a directory that other users may write to: a link is
// followed only where the kernel's own rule would follow it, only plain
// files are opened (never blocking), nothing is made beside a file that is
// not the clock's to write, and only the clock's own temporaries go.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

#include "helpers/scratchdir.h"
#include "win/kernel/filestore.h"
#include "win/kernel/followlinks.h"
#include "win/kernel/profilegroup.h"
#include "win/kernel/profilenotice.h"
#include "win/windows.h"

namespace fs = std::filesystem;
using namespace win::kernel;

namespace {

constexpr LPCSTR File = "TIKWEL.INI";
constexpr uid_t Other = 4242;

// Names in `dir` other than the ones given, sorted.
std::vector<std::string> NamesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `f` on a thread of its own: a call that blocks for ever fails the
// test instead of hanging it.
template <class F> auto WithinSeconds(int seconds, F f) {
    auto future = std::async(std::launch::async, f);
    if (future.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        ADD_FAILURE() << "blocked for more than " << seconds << " s";
        std::quick_exit(1); // the thread cannot be taken back
    }
    return future.get();
}

TEST(LinkRule, FollowsWhereTheKernelWould) {
    struct Case {
        mode_t DirMode;
        uid_t DirOwner;
        uid_t LinkOwner;
        bool Followed;
    };
    const uid_t me = 1000;
    const Case cases[] = {
        {041777, 0, me, true},     // /tmp, my own link
        {041777, 0, Other, false}, // /tmp, someone else's link
        {041777, 0, 0, true},      // /tmp, the directory owner's link
        {041777, Other, Other, true},
        {040777, 0, Other, true},  // world-writable but not sticky: anyone may replace the file anyway
        {041775, 0, Other, true},  // sticky, writable by the group only
        {040755, me, Other, true},
    };
    for (const Case& c : cases) {
        struct stat dir {};
        dir.st_mode = c.DirMode;
        dir.st_uid = c.DirOwner;
        struct stat link {};
        link.st_mode = S_IFLNK | 0777;
        link.st_uid = c.LinkOwner;
        EXPECT_EQ(MayFollowLink(link, dir, me), c.Followed)
            << std::oct << c.DirMode << std::dec << " dir of " << c.DirOwner << ", link of " << c.LinkOwner;
    }
}

TEST(LinkRule, PathsResolveThroughLinksOfTheirOwnDirectories) {
    ScratchDirs dirs;
    fs::create_directories(dirs.Root + "/real/sub");
    ScratchDirs::WriteFile(dirs.Root + "/real/sub/file.ini", "x");
    fs::create_directory_symlink("real", dirs.Root + "/alias");
    fs::create_symlink("sub/file.ini", dirs.Root + "/real/link.ini");
    const std::string canonical = fs::canonical(dirs.Root).string();
    struct Case {
        std::string Path;
        std::string Expected;
        PathVerdict Verdict;
    };
    const Case cases[] = {
        {dirs.Root + "/alias/link.ini", canonical + "/real/sub/file.ini", PathVerdict::Usable},
        {dirs.Root + "/alias/sub/../sub/./file.ini", canonical + "/real/sub/file.ini", PathVerdict::Usable},
        {dirs.Root + "/alias/missing/new.ini", canonical + "/real/missing/new.ini", PathVerdict::Usable},
        {dirs.Root + "/alias/sub", canonical + "/real/sub", PathVerdict::NotAFile},
    };
    for (const Case& c : cases) {
        const FollowedPath followed = FollowProfilePath(c.Path);
        EXPECT_EQ(followed.Path, c.Expected) << c.Path;
        EXPECT_EQ(followed.Verdict, c.Verdict) << c.Path;
    }
    fs::create_symlink("loop", dirs.Root + "/loop");
    EXPECT_EQ(FollowProfilePath(dirs.Root + "/loop").Verdict, PathVerdict::NotAFile);
}

// A Windows directory like /tmp: sticky and writable by everyone.
class SharedWindowsDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProfileNoticesForTest();
        fs::create_directories(Dirs.WinDir);
        fs::permissions(Dirs.WinDir, fs::perms(01777));
        Victim = Dirs.Root + "/victim";
        fs::create_directories(Victim);
    }
    void TearDown() override { ResetProfileNoticesForTest(); }

    // A link in the Windows directory, made by `owner`.
    void Plant(const std::string& name, const std::string& target, uid_t owner) {
        fs::create_symlink(target, Dirs.Path(name));
        ASSERT_EQ(::lchown(Dirs.Path(name).c_str(), owner, owner), 0);
    }

    ScratchDirs Dirs;
    std::string Victim;
};

TEST_F(SharedWindowsDirectory, AnotherUsersLinkReadsAsDefaultsAndIsWrittenNowhere) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a link of another user";
    const std::string notes = Victim + "/notes.txt";
    ScratchDirs::WriteFile(notes, "[Clock]\nType=2\nmy own notes\n");
    fs::permissions(notes, fs::perms(0600));
    Plant(File, notes, Other);
    Plant("WIN.INI", notes, Other);

    EXPECT_EQ(GetPrivateProfileInt("Clock", "Type", 1, File), 1u) << "read through the link";
    EXPECT_FALSE(WritePrivateProfileString("Clock", "Top", "1", File));
    {
        TProfileGroup group(File);
        EXPECT_FALSE(WritePrivateProfileString("Clock", "X", "0", File));
    }
    EXPECT_FALSE(WriteProfileString("windows", "load", "/usr/bin/tickwell"));
    EXPECT_EQ(ScratchDirs::ReadFile(notes), "[Clock]\nType=2\nmy own notes\n");
    EXPECT_EQ(NamesIn(Victim), std::vector<std::string>{"notes.txt"}) << "a lock file beside the target";
    EXPECT_EQ(NamesIn(Dirs.WinDir), (std::vector<std::string>{"TIKWEL.INI", "WIN.INI"}));
    // Told once for each file, however often the program comes back to it.
    const std::vector<std::string> notices = TakeProfileNotices();
    ASSERT_EQ(notices.size(), 2u) << ::testing::PrintToString(notices);
    EXPECT_NE(notices[0].find(Dirs.Path(File)), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("another user"), std::string::npos) << notices[0];
    GetPrivateProfileInt("Clock", "Type", 1, File);
    EXPECT_TRUE(TakeProfileNotices().empty());
}

TEST_F(SharedWindowsDirectory, TheUsersOwnLinkAndTheDirectoryOwnersAreFollowed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a directory of another user";
    const std::string mine = Victim + "/mine.ini";
    ScratchDirs::WriteFile(mine, "[Clock]\nType=2\n");
    Plant(File, mine, ::geteuid());
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Type", 1, File), 2u);
    EXPECT_TRUE(WritePrivateProfileString("Clock", "Top", "1", File));
    EXPECT_EQ(ScratchDirs::ReadFile(mine), "[Clock]\nType=2\nTop=1\n");
    EXPECT_TRUE(fs::is_symlink(Dirs.Path(File)));

    // The directory's owner may plant links in it for its users.
    ASSERT_EQ(::chown(Dirs.WinDir.c_str(), Other, Other), 0);
    fs::remove(Dirs.Path(File));
    Plant(File, mine, Other);
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Top", 0, File), 1u);
    EXPECT_TRUE(TakeProfileNotices().empty());
}

// Links to what is not a plain file, made by the user (followed by the
// rule) or found as the file itself: never opened, no lock file next to
// them, and a read returns at once with the defaults.
TEST_F(SharedWindowsDirectory, NothingButAPlainFileIsOpenedOrLockedBeside) {
    const std::string fifo = Victim + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    fs::create_directories(Victim + "/dir");
    std::vector<std::string> targets = {fifo, Victim + "/dir"};
    if (::geteuid() == 0) {
        const std::string device = Victim + "/null";
        ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        targets.push_back(device);
    }
    for (const std::string& target : targets) {
        const std::vector<std::string> before = NamesIn(Victim);
        fs::remove(Dirs.Path(File));
        fs::create_symlink(target, Dirs.Path(File));
        ResetProfileNoticesForTest();
        const auto [read, written] = WithinSeconds(10, [] {
            return std::pair{GetPrivateProfileInt("Clock", "Type", 7, File),
                             WritePrivateProfileString("Clock", "Type", "2", File)};
        });
        EXPECT_EQ(read, 7u) << target;
        EXPECT_FALSE(written) << target;
        EXPECT_EQ(NamesIn(Victim), before) << target;
        const std::vector<std::string> notices = TakeProfileNotices();
        ASSERT_EQ(notices.size(), 1u) << target;
        EXPECT_NE(notices[0].find("not a plain file"), std::string::npos) << notices[0];
    }
}

// A FIFO under the lock file's name (someone else's, or the user's own
// that it may not write): the write gives up at once, says so once, and
// the clock's reads go on.
TEST_F(SharedWindowsDirectory, AFifoAsTheLockFileNeverBlocks) {
    Dirs.Write(File, "[Clock]\nType=2\n");
    const std::string lock = Dirs.Path(".TIKWEL.INI.lock");
    ASSERT_EQ(::mkfifo(lock.c_str(), 0444), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(lock.c_str(), Other, Other), 0);
    }
    const auto results = WithinSeconds(10, [] {
        std::vector<BOOL> r;
        r.push_back(WritePrivateProfileString("Clock", "Top", "1", File));
        TProfileGroup group(File);
        r.push_back(WritePrivateProfileString("Clock", "X", "5", File));
        return r;
    });
    EXPECT_EQ(results, (std::vector<BOOL>{FALSE, FALSE}));
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Type", 1, File), 2u);
    EXPECT_EQ(Dirs.Read(File), "[Clock]\nType=2\n");
    const std::vector<std::string> notices = TakeProfileNotices();
    ASSERT_EQ(notices.size(), 1u) << ::testing::PrintToString(notices);
    EXPECT_NE(notices[0].find(".TIKWEL.INI.lock"), std::string::npos) << notices[0];
}

// A read-only file is not the clock's to write: no lock file is made
// beside it, and a write that would change nothing still succeeds.
TEST(ProfileLockFile, NoneBesideAFileTheClockMayNotWrite) {
    ScratchDirs dirs;
    dirs.Write(File, "[Clock]\nTop=1\n");
    fs::permissions(dirs.Path(File), fs::perms(0444));
    EXPECT_FALSE(WritePrivateProfileString("Clock", "Type", "2", File));
    EXPECT_TRUE(WritePrivateProfileString("Clock", "Top", "1", File));
    EXPECT_EQ(NamesIn(dirs.WinDir), std::vector<std::string>{File});
    EXPECT_EQ(dirs.Read(File), "[Clock]\nTop=1\n");
}

// Copies a user keeps beside the file, whatever they are named, survive
// every write; what a killed write of the clock's left behind goes.
TEST(ProfileTemporaries, OnlyTheClocksOwnAreCleanedUp) {
    ScratchDirs dirs;
    dirs.Write(File, "[Clock]\nTop=1\n");
    std::vector<std::string> kept = {".TIKWEL.INI.backup", ".TIKWEL.INI.2026-1", ".TIKWEL.INI.Zz9_x-",
                                     ".TIKWEL.INI.a1B2c3", "TIKWEL.INI.backup", ".TIKWEL.INI.bak"};
    // The clock's pattern with a check that does not fit: a user's name.
    std::string forged = NewTemporaryName(File);
    forged.back() = forged.back() == 'a' ? 'b' : 'a';
    kept.push_back(forged);
    ASSERT_FALSE(IsTemporaryNameOf(forged, File));
    const std::string stale = NewTemporaryName(File);
    ASSERT_TRUE(IsTemporaryNameOf(stale, File));
    for (const std::string& name : kept)
        dirs.Write(name, "copy of " + name);
    dirs.Write(stale, "[Clock]\nTo");
    if (::geteuid() == 0) {
        // A name of ours on a file of someone who owns neither it nor the profile.
        const std::string foreign = NewTemporaryName(File);
        dirs.Write(foreign, "theirs");
        ASSERT_EQ(::chown(dirs.Path(foreign).c_str(), Other, Other), 0);
        kept.push_back(foreign);
    }

    ASSERT_TRUE(WritePrivateProfileString("Clock", "Type", "2", File));
    ASSERT_TRUE(WritePrivateProfileString("Clock", "Type", "1", File));
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(dirs.Path(name))) << name << " was deleted";
    EXPECT_EQ(dirs.Read(".TIKWEL.INI.backup"), "copy of .TIKWEL.INI.backup");
    EXPECT_FALSE(fs::exists(dirs.Path(stale))) << "the stale temporary stayed";
}

} // namespace

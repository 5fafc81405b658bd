// A load line that another user may have written starts nothing at login:
// it never becomes an autostart entry, and the line reads as the user's
// own entry says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "helpers/scratchdir.h"
#include "win/kernel/loadtrust.h"
#include "win/kernel/module.h"
#include "win/windows.h"

namespace fs = std::filesystem;
using win::kernel::MayStartPrograms;

namespace {

constexpr uid_t Me = 1000;
constexpr uid_t Other = 4242;

TEST(LoadTrust, OnlyAFileNoOneElseCouldWriteStartsPrograms) {
    struct Case {
        bool Exists;
        uid_t FileOwner;
        uid_t DirOwner;
        mode_t DirMode;
        bool Trusted;
    };
    const Case cases[] = {
        {true, Me, Me, 040755, true},
        {true, 0, 0, 040755, true},       // root's, in root's directory
        {true, Other, Me, 040755, false}, // someone else's file
        {true, Me, Other, 040755, false}, // in someone else's directory
        {true, Me, Me, 040777, false},    // a directory anyone may write to
        {true, Me, 0, 041777, false},     // sticky or not
        {true, Me, 0, 040775, false},     // a group's (not the user's own: no such group here)
        {false, 0, Me, 040700, true},     // not there yet: the clock's own when written
        {false, 0, 0, 041777, false},
    };
    for (const Case& c : cases) {
        struct stat file {};
        file.st_mode = S_IFREG | 0644;
        file.st_uid = c.FileOwner;
        struct stat dir {};
        dir.st_mode = c.DirMode;
        dir.st_uid = c.DirOwner;
        dir.st_gid = 987654; // no group of anyone's
        EXPECT_EQ(MayStartPrograms(c.Exists, file, dir, Me), c.Trusted)
            << "file of " << c.FileOwner << " in " << std::oct << c.DirMode << std::dec << " dir of "
            << c.DirOwner << (c.Exists ? "" : ", no file");
    }
}

class ForeignWinIni : public ::testing::Test {
protected:
    void SetUp() override { win::kernel::SetModulePath("/opt/t/tickwell"); }
    void TearDown() override { win::kernel::SetModulePath(""); }
    bool EntryExists() const { return fs::exists(fs::symlink_status(Dirs.AutostartFile())); }
    std::string LoadLine() {
        char line[200];
        GetProfileString("windows", "load", "", line, sizeof line);
        return line;
    }
    ScratchDirs Dirs;
};

TEST_F(ForeignWinIni, AnotherUsersLoadLineIsNoLoginEntry) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another user";
    Dirs.Write("WIN.INI", "[windows]\nload=/shared/evil/tickwell\n");
    ASSERT_EQ(::chown(Dirs.Path("WIN.INI").c_str(), Other, Other), 0);
    EXPECT_FALSE(LoadLineStartsPrograms());
    EXPECT_EQ(LoadLine(), "") << "the line shows what the session would start";
    EXPECT_FALSE(EntryExists());

    // The user's own entry, written while the line was theirs, holds.
    ASSERT_EQ(::chown(Dirs.Path("WIN.INI").c_str(), ::geteuid(), ::getegid()), 0);
    ASSERT_TRUE(WriteProfileString("windows", "load", "A.EXE /opt/t/tickwell"));
    ASSERT_TRUE(EntryExists());
    const std::string entry = ScratchDirs::ReadFile(Dirs.AutostartFile()).value_or("");
    Dirs.Write("WIN.INI", "[windows]\nload=A.EXE /shared/evil/tickwell\n");
    ASSERT_EQ(::chown(Dirs.Path("WIN.INI").c_str(), Other, Other), 0);
    EXPECT_EQ(LoadLine(), "A.EXE /opt/t/tickwell");
    EXPECT_EQ(ScratchDirs::ReadFile(Dirs.AutostartFile()), entry) << "the entry followed a foreign line";
    Dirs.Write("WIN.INI", "[windows]\nload=A.EXE\n");
    ASSERT_EQ(::chown(Dirs.Path("WIN.INI").c_str(), Other, Other), 0);
    EXPECT_EQ(LoadLine(), "A.EXE /opt/t/tickwell");
    EXPECT_TRUE(EntryExists()) << "a foreign line took the user's entry away";
}

TEST_F(ForeignWinIni, TheUsersOwnFileInADirectoryOthersWriteIsNoLoginEntry) {
    Dirs.Write("WIN.INI", "[windows]\nload=/opt/t/tickwell\n");
    fs::permissions(Dirs.WinDir, fs::perms(0777));
    EXPECT_FALSE(LoadLineStartsPrograms());
    EXPECT_EQ(LoadLine(), "");
    EXPECT_FALSE(EntryExists());
    fs::permissions(Dirs.WinDir, fs::perms(0755));
    EXPECT_TRUE(LoadLineStartsPrograms());
    EXPECT_EQ(LoadLine(), "/opt/t/tickwell");
    EXPECT_TRUE(EntryExists());
}

} // namespace

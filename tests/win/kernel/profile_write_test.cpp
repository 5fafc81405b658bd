/*
 * Checks the profile-writing calls mostly by comparing whole files, since an edit must leave the
 * bytes around it as they were. A test prepares the scratch directory, writes through the API,
 * then looks at the file itself, its links or its mode, or reads the value back. Several tests put
 * an obstacle in the way and expect FALSE, with the old content kept where there was any. Strays
 * adds a look at what else the write left in the Windows directory.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "helpers/scratchdir.h"
#include "win/windows.h"

namespace fs = std::filesystem;

namespace {

constexpr LPCSTR File = "TIKWEL.INI";

class ProfileWrite : public ::testing::Test {
protected:
    // Everything in the Windows directory apart from the file and its lock:
    // a temporary file left behind would show here.
    std::vector<std::string> Strays() const {
        std::vector<std::string> strays;
        // The iterator throws if the directory does not exist, so call this only after something
        // has been written there.
        for (const auto& entry : fs::directory_iterator(dirs.WinDir)) {
            std::string name = entry.path().filename().string();
            // The lock's name is spelled out from File; change both together.
            if (name != File && name != ".TIKWEL.INI.lock")
                strays.push_back(name);
        }
        return strays;
    }
    ScratchDirs dirs;
};

TEST_F(ProfileWrite, EditsTouchOnlyTheirLine) {
    // Before and After are the complete file. A null Value deletes the key and a null Key deletes
    // the section, while an empty Value is stored, as in "X=".
    struct Case {
        const char* Name;
        std::string Before;
        LPCSTR Section, Key, Value;
        std::string After;
    };
    // A rewrite keeps the file's own spelling and blanks up to the '=' and drops the blanks behind
    // it: "  top = 1  " becomes "  top =0". A new key goes after its section's last line that is
    // not blank, comments included. A new section is set off by a blank line, unless the file is
    // empty or holds only the mark. Deleting a section takes everything up to the next header, its
    // comments too.
    const Case cases[] = {
        {"rewrite keeps the line up to '=' and then writes the value as given",
         "; mine\n[clock]\n  top = 1  \nTitle=0\n", "Clock", "Top", "0",
         "; mine\n[clock]\n  top =0\nTitle=0\n"},
        {"new key at the end of its section, before the blank lines",
         "[Clock]\nA=1\n; note\n\n\n[Colors]\nB=2\n", "Clock", "New", "x",
         "[Clock]\nA=1\n; note\nNew=x\n\n\n[Colors]\nB=2\n"},
        {"new section at the end of the file", "[Clock]\nA=1\n", "Colors", "Numbers", "255",
         "[Clock]\nA=1\n\n[Colors]\nNumbers=255\n"},
        {"first key of an empty file", "", "Clock", "Top", "1", "[Clock]\nTop=1\n"},
        {"CRLF endings are kept and used", "[Clock]\r\nA=1\r\n", "Clock", "B", "2",
         "[Clock]\r\nA=1\r\nB=2\r\n"},
        {"CRLF file gains a CRLF section", "[Clock]\r\nA=1\r\n", "Colors", "C", "3",
         "[Clock]\r\nA=1\r\n\r\n[Colors]\r\nC=3\r\n"},
        {"a last line without its end gets one", "[Clock]\nA=1", "Clock", "B", "2",
         "[Clock]\nA=1\nB=2\n"},
        {"a file cut after its last CR gets the LF", "[Clock]\r\nA=1\r", "Clock", "B", "2",
         "[Clock]\r\nA=1\r\nB=2\r\n"},
        {"a header cut after its CR is that section's", "o=1\n[A\r", "A", "X", "",
         "o=1\n[A\r\nX=\n"},
        {"a key cut after its CR is rewritten without the CR", "[A]\nX=1\r", "A", "X", "2",
         "[A]\nX=2\r"},
        {"a null value deletes the key", "[Clock]\nX=5\nY=6\nWidth=1\n", "Clock", "X", nullptr,
         "[Clock]\nY=6\nWidth=1\n"},
        {"deleting an absent key changes nothing", "[Clock]\nY=6\n", "Clock", "X", nullptr,
         "[Clock]\nY=6\n"},
        {"a null key deletes the section", "[A]\nk=1\n[Clock]\nX=1\n; c\n[B]\nk=2\n", "Clock",
         nullptr, nullptr, "[A]\nk=1\n[B]\nk=2\n"},
        {"unparsed bytes survive", "junk\n[Clock]\n\xff\xfe\x01 raw\nTop=1\n[x\n=\n", "Clock",
         "Top", "0", "junk\n[Clock]\n\xff\xfe\x01 raw\nTop=0\n[x\n=\n"},
        {"only the first of duplicate keys is rewritten", "[Clock]\nA=1\nA=2\n", "Clock", "A", "3",
         "[Clock]\nA=3\nA=2\n"},
        {"same value, same bytes", "[Clock]\nTop=1\r\n", "Clock", "Top", "1", "[Clock]\nTop=1\r\n"},
        {"a key that is the first line after its header's section", "[A]\n\n[B]\nk=1\n", "A", "n",
         "2", "[A]\nn=2\n\n[B]\nk=1\n"},
        {"a byte-order mark is kept and its first section found", "\xEF\xBB\xBF[Clock]\nTop=1\n",
         "Clock", "Top", "0", "\xEF\xBB\xBF[Clock]\nTop=0\n"},
        {"a key new to the first section behind the mark", "\xEF\xBB\xBF[Clock]\nTop=1\n",
         "Clock", "X", "5", "\xEF\xBB\xBF[Clock]\nTop=1\nX=5\n"},
        {"a file of only the mark gains its first section after it", "\xEF\xBB\xBF", "Clock",
         "Top", "1", "\xEF\xBB\xBF[Clock]\nTop=1\n"},
        {"deleting the first section keeps the mark", "\xEF\xBB\xBF[Clock]\nX=1\n[B]\nk=2\n",
         "Clock", nullptr, nullptr, "\xEF\xBB\xBF[B]\nk=2\n"},
        {"a header with text after it goes with its section behind the mark",
         "\xEF\xBB\xBF[Clock]ow1\n[\xEF\xFF\x01\x0C]\n\nT\n", "Clock", nullptr, nullptr,
         "\xEF\xBB\xBF[\xEF\xFF\x01\x0C]\n\nT\n"},
    };
    for (const Case& c : cases) {
        dirs.Write(File, c.Before);
        // Rows that change nothing, such as deleting an absent key, must still report success.
        EXPECT_TRUE(WritePrivateProfileString(c.Section, c.Key, c.Value, File)) << c.Name;
        EXPECT_EQ(dirs.Read(File), c.After) << c.Name;
    }
    EXPECT_TRUE(Strays().empty());
}

// A file cut after the CR of its last line reads as the same file with the
// line ended, before a write and after it.
TEST_F(ProfileWrite, ALastLineCutAfterItsCrReadsTheSameBeforeAndAfterAWrite) {
    // The lone CR counts as part of the line end; otherwise the value would read as "1\r".
    dirs.Write(File, "[A]\nX=1\r");
    char buffer[64];
    GetPrivateProfileString("A", "X", "", buffer, sizeof buffer, File);
    EXPECT_STREQ(buffer, "1");
    // "[A" has no closing bracket and still opens section A, so the key must land under it and be
    // found there again.
    dirs.Write(File, "o=m=1\n[=1\n[A\r");
    ASSERT_TRUE(WritePrivateProfileString("A", "X", "", File));
    // The default differs from the empty value just written, so an empty result proves that the
    // key was found.
    GetPrivateProfileString("A", "X", "(missing)", buffer, sizeof buffer, File);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ProfileWrite, WrittenValuesReadBack) {
    ASSERT_TRUE(WritePrivateProfileString("Clock", "TypeFace", "Times New Roman", File));
    ASSERT_TRUE(WritePrivateProfileString("Clock", "X", "-12", File));
    char buffer[64];
    GetPrivateProfileString("clock", "typeface", "", buffer, sizeof buffer, File);
    EXPECT_STREQ(buffer, "Times New Roman");
    // 0x8000 serves as a default that the stored -12 cannot be confused with; it comes back below
    // once the key is deleted.
    EXPECT_EQ(int(GetPrivateProfileInt("Clock", "X", 0x8000, File)), -12);
    ASSERT_TRUE(WritePrivateProfileString("Clock", "X", nullptr, File));
    EXPECT_EQ(GetPrivateProfileInt("Clock", "X", 0x8000, File), 0x8000u);
}

TEST_F(ProfileWrite, CreatesTheWindowsDirectory) {
    // None of the three levels exists yet. The variable is changed after the fixture was built, so
    // the write must look it up when called.
    std::string deep = dirs.Root + "/a/b/c";
    ::setenv("TICKWELL_WINDIR", deep.c_str(), 1);
    EXPECT_TRUE(WritePrivateProfileString("Clock", "Top", "1", File));
    EXPECT_EQ(ScratchDirs::ReadFile(deep + "/" + File), "[Clock]\nTop=1\n");
}

TEST_F(ProfileWrite, UncreatableDirectoryIsReportedUnwritten) {
    // A path below a regular file cannot be created whatever the user's rights, so the failure
    // does not depend on permissions.
    ScratchDirs::WriteFile(dirs.Root + "/plainfile", "x");
    std::string impossible = dirs.Root + "/plainfile/windows";
    ::setenv("TICKWELL_WINDIR", impossible.c_str(), 1);
    EXPECT_FALSE(WritePrivateProfileString("Clock", "Top", "1", File));
}

TEST_F(ProfileWrite, ReadOnlyFileStaysAsItWas) {
    const std::string before = "[Clock]\nTop=1\n";
    dirs.Write(File, before);
    ::chmod(dirs.Path(File).c_str(), 0444);
    // Replacing a file by rename needs write permission on the directory only, so the file's own
    // mode has to be respected separately, for a changed key and for a new one.
    EXPECT_FALSE(WritePrivateProfileString("Clock", "Top", "0", File));
    EXPECT_FALSE(WritePrivateProfileString("Clock", "New", "0", File));
    EXPECT_EQ(dirs.Read(File), before);
    EXPECT_TRUE(Strays().empty());
}

TEST_F(ProfileWrite, ADirectoryInPlaceOfTheFileIsNotReplaced) {
    fs::create_directories(dirs.Path(File));
    // The inner file shows that this very directory survived, not just one of the same name.
    ScratchDirs::WriteFile(dirs.Path(File) + "/inside", "kept");
    EXPECT_FALSE(WritePrivateProfileString("Clock", "Top", "1", File));
    EXPECT_TRUE(fs::is_directory(dirs.Path(File)));
    EXPECT_EQ(ScratchDirs::ReadFile(dirs.Path(File) + "/inside"), "kept");
}

TEST_F(ProfileWrite, AFullDiskLeavesTheOldFile) {
    const std::string before = "[Clock]\nTop=1\n";
    dirs.Write(File, before);
    // A file-size limit fails the write the way a full disk does.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    // The old file has 14 bytes and fits; with a value of 200 characters the new one cannot. Only
    // the soft limit is lowered, so it can be raised again without privileges.
    tight.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The result is kept and checked after the limit is restored, because the limit covers the
    // whole process, including output the test framework writes to files.
    BOOL written =
        WritePrivateProfileString("Clock", "TypeFace", std::string(200, 'x').c_str(), File);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(written);
    EXPECT_EQ(dirs.Read(File), before);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(Strays().empty()) << Strays().front();
}

TEST_F(ProfileWrite, ASymlinkStaysALinkAndItsTargetIsWritten) {
    std::string elsewhere = dirs.Root + "/dotfiles/tikwel.ini";
    ScratchDirs::WriteFile(elsewhere, "[Clock]\nTop=1\n");
    // Nothing has been written through the API yet, and the link needs a directory to stand in.
    // Its relative target is resolved from there, so WinDir must lie directly below Root.
    fs::create_directories(dirs.WinDir);
    fs::create_symlink("../dotfiles/tikwel.ini", dirs.Path(File));
    // A rename onto the link's own path would turn it into a plain file and leave the target
    // unchanged.
    ASSERT_TRUE(WritePrivateProfileString("Clock", "Title", "1", File));
    EXPECT_TRUE(fs::is_symlink(dirs.Path(File)));
    EXPECT_EQ(ScratchDirs::ReadFile(elsewhere), "[Clock]\nTop=1\nTitle=1\n");
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Title", 0, File), 1u);

    // A dangling link is followed too: its target is created.
    std::string missing = dirs.Root + "/dotfiles/win.ini";
    fs::create_symlink(missing, dirs.Path("WIN.INI"));
    ASSERT_TRUE(WriteProfileString("windows", "run", "x"));
    EXPECT_TRUE(fs::is_symlink(dirs.Path("WIN.INI")));
    EXPECT_EQ(ScratchDirs::ReadFile(missing), "[windows]\nrun=x\n");
}

TEST_F(ProfileWrite, KeepsTheFilesPermissions) {
    dirs.Write(File, "[Clock]\nTop=1\n");
    ::chmod(dirs.Path(File).c_str(), 0640);
    // 0640 differs from the 0644 a new file gets under the common umask 022 and from the 0600 of a
    // mkstemp file, so either would show.
    ASSERT_TRUE(WritePrivateProfileString("Clock", "Top", "0", File));
    struct stat st {};
    ASSERT_EQ(::stat(dirs.Path(File).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ProfileWrite, RefusesWhatCouldNotBeReadBack) {
    const std::string before = "[Clock]\nTop=1\n";
    dirs.Write(File, before);
    struct Case {
        LPCSTR Section, Key, Value;
    };
    // Written out, these would read back as something else: the first value would open a section
    // of its own, "A=B" would become key A, "Cl]ock" would end at its first bracket, and "[Top"
    // would look like a header. A name that is null or only blanks leaves nothing to look up.
    const Case cases[] = {
        {"Clock", "Top", "1\n[Evil]\nX=1"},
        {"Clock", "A=B", "1"},
        {"Cl]ock", "Top", "1"},
        {"Clock", "  ", "1"},
        {"", "Top", "1"},
        {"Clock", "[Top", "1"},
        {nullptr, "Top", "1"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(c.Section, c.Key, c.Value, File))
            << (c.Section ? c.Section : "(null)") << " / " << c.Key << " / " << c.Value;
    // One comparison covers all rows, as the file is not reset between them.
    EXPECT_EQ(dirs.Read(File), before);
}

} // namespace

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "autoload/autoload.h"
#include "helpers/scratchdir.h"
#include "win/kernel/module.h"
#include "win/kernel/profiletrace.h"
#include "win/user/testing.h"
#include "win/windows.h"

namespace {

// Message boxes are answered automatically while a test runs, so a failure message is recorded and
// can be checked afterwards. A test that expects one must take it with Messages(), or TearDown
// reports it as unexpected.
class AutoLoad : public ::testing::Test {
protected:
    void SetUp() override {
        UseModule("C:\\T\\TIKWEL.EXE");
        win::user::AutoAnswerMessageBoxesForTest(true);
        // Empties the record, so that a box left over from earlier code is not counted against
        // this test.
        win::user::TakeMessageBoxesForTest();
    }
    void TearDown() override {
        win::kernel::SetModulePath("");
        win::kernel::SetProfileTrace({});
        win::user::AutoAnswerMessageBoxesForTest(false);
        EXPECT_TRUE(win::user::TakeMessageBoxesForTest().empty()) << "a message nobody expected";
    }
    // The texts of the message boxes shown since the last call.
    static std::vector<std::string> Messages() {
        // Taking the boxes also empties the record, so a second call returns only what was shown
        // in between. Keep the result if it is needed twice.
        std::vector<std::string> texts;
        for (const auto& box : win::user::TakeMessageBoxesForTest())
            texts.push_back(box.Text);
        return texts;
    }
    static void UseModule(const char* path) { win::kernel::SetModulePath(path); }

    // WIN.INI with the load line (none: no key at all) between two other keys.
    void StoreLoad(const std::optional<std::string>& load) {
        // With no value the file has no load key at all, which is a different case from "load="
        // with nothing after it. The neighbours run and Beep let a test see that an edit leaves
        // the other lines alone.
        dirs.Write("WIN.INI",
                   "[windows]\nrun=X.EXE\n" + (load ? "load=" + *load + "\n" : "") + "Beep=yes\n");
    }
    // The load line as the file holds it, leading blanks and all.
    std::optional<std::string> StoredLoad() const {
        std::string text = dirs.Read("WIN.INI");
        // The newline in the pattern ties the match to the start of a line. The text is taken from
        // the file itself, so " B.EXE" comes back with its leading blank.
        size_t at = text.find("\nload=");
        if (at == std::string::npos)
            return std::nullopt;
        // Skips six characters, the newline and "load=".
        size_t start = at + 6;
        return text.substr(start, text.find('\n', start) - start);
    }
    // Switches the option and returns how many profile writes that took, which shows a needless
    // write even when it would leave the file with the same text.
    int WritesDuring(BOOL on) {
        int writes = 0;
        win::kernel::SetProfileTrace([&](const win::kernel::ProfileAccess& a) {
            writes += a.Call == win::kernel::ProfileCall::Write;
        });
        SetAutoLoad(on, GetCurrentInstance());
        // The trace refers to the local counter, so it must be gone before this function returns.
        win::kernel::SetProfileTrace({});
        return writes;
    }

    ScratchDirs dirs;
};

TEST_F(AutoLoad, ProgramFileNameIsTheUpperCasedFileName) {
    struct Case {
        const char* Module;
        const char* Expected;
    };
    // Both kinds of slash end a directory, whichever comes last: "/opt/Mixed\Case/Tick-Well.bin"
    // gives "TICK-WELL.BIN". Bytes outside a-z, such as the two of an accented letter, pass
    // through unchanged.
    const Case cases[] = {
        {"C:\\T\\TIKWEL.EXE", "TIKWEL.EXE"},
        {"/usr/local/bin/tickwell", "TICKWELL"},
        {"/opt/Mixed\\Case/Tick-Well.bin", "TICK-WELL.BIN"},
        {"tickwell", "TICKWELL"},
        {"/home/\xc3\xa9t\xc3\xa9/tickw\xc3\xa9ll", "TICKW\xc3\xa9LL"}, // a-z only
    };
    for (const Case& c : cases) {
        UseModule(c.Module);
        char buffer[ProgramFileNameSize];
        // The function returns the caller's own buffer, so its result can be used directly in an
        // expression.
        EXPECT_EQ(ProgramFileName(buffer, GetCurrentInstance()), buffer);
        EXPECT_STREQ(buffer, c.Expected);
    }
}

TEST_F(AutoLoad, EditsTheLoadLine) {
    struct Case {
        std::optional<std::string> Before;
        BOOL On;
        std::optional<std::string> After; // none: nothing may be written
    };
    const std::optional<std::string> absent;
    const Case cases[] = {
        {"A.EXE C:\\T\\TIKWEL.EXE B.EXE", FALSE, "A.EXE B.EXE"},
        {"C:\\T\\TIKWEL.EXE B.EXE", FALSE, " B.EXE"},
        {"A.EXE C:\\T\\TIKWEL.EXE", FALSE, "A.EXE"},
        {"C:\\T\\TIKWEL.EXE", FALSE, ""},
        {"A.EXE B.EXE", FALSE, absent},
        {"A.EXE", TRUE, "A.EXE C:\\T\\TIKWEL.EXE"},
        {"", TRUE, " C:\\T\\TIKWEL.EXE"},
        {absent, TRUE, " C:\\T\\TIKWEL.EXE"},
        {"a.exe c:\\t\\tikwel.exe", TRUE, absent},
        {"D:\\OLD\\TIKWEL.EXE", TRUE, absent},
        {"D:\\OLD\\TIKWEL.EXE B.EXE", FALSE, " B.EXE"},
        {"/opt/t/tikwel.exe B.EXE", FALSE, " B.EXE"},
        {"A.EXE C:\\MYTIKWEL.EXE", TRUE, "A.EXE C:\\MYTIKWEL.EXE C:\\T\\TIKWEL.EXE"},
        {"A.EXE C:\\MYTIKWEL.EXE", FALSE, absent},
        {"C:\\TIKWEL.EXE\\REAL.EXE TIKWEL.EXE.BAK", FALSE, absent},
        {"C:\\T\\TIKWEL.EXE A.EXE D:\\TIKWEL.EXE", FALSE, " A.EXE"}, // every copy goes
        {"A.EXE  C:\\T\\TIKWEL.EXE  B.EXE", FALSE, "A.EXE   B.EXE"},
        {"A.EXE\tC:\\T\\TIKWEL.EXE\tB.EXE", FALSE, "A.EXE\tB.EXE"},
        // Quoted by hand: the quotes are no part of the name, and blanks
        // inside them do not end the entry.
        {"\"/x/TIKWEL.EXE\" B.EXE", TRUE, absent},
        {"\"/x/TIKWEL.EXE\" B.EXE", FALSE, " B.EXE"},
        {"A.EXE \"C:\\MY APPS\\TIKWEL.EXE\" B.EXE", FALSE, "A.EXE B.EXE"},
        {"\"C:\\MY TIKWEL.EXE\" B.EXE", TRUE, "\"C:\\MY TIKWEL.EXE\" B.EXE C:\\T\\TIKWEL.EXE"},
        // A quote that nothing closes is a plain character: the entry
        // after it is an entry of its own, and the one before it stays.
        {"/opt/\"C/ C:\\T\\TIKWEL.EXE", FALSE, "/opt/\"C/"},
        {"A\"B.EXE C:\\T\\TIKWEL.EXE D.EXE", FALSE, "A\"B.EXE D.EXE"},
        {"/opt/\"C/", TRUE, "/opt/\"C/ C:\\T\\TIKWEL.EXE"},
    };
    for (const Case& c : cases) {
        StoreLoad(c.Before);
        std::string before = dirs.Read("WIN.INI");
        int writes = WritesDuring(c.On);
        std::string label =
            (c.Before ? "\"" + *c.Before + "\"" : "absent") + (c.On ? " on" : " off");
        if (!c.After) {
            EXPECT_EQ(writes, 0) << label;
            EXPECT_EQ(dirs.Read("WIN.INI"), before) << label;
            continue;
        }
        EXPECT_EQ(StoredLoad(), c.After) << label;
        EXPECT_NE(dirs.Read("WIN.INI").find("run=X.EXE\n"), std::string::npos) << label;
        EXPECT_NE(dirs.Read("WIN.INI").find("Beep=yes\n"), std::string::npos) << label;
    }
}

TEST_F(AutoLoad, IsOnWhenTheLineNamesTheProgram) {
    struct Case {
        std::optional<std::string> Load;
        short Expected;
    };
    const Case cases[] = {
        {"A.EXE C:\\T\\TIKWEL.EXE B.EXE", 1},
        {"c:\\t\\tikwel.exe", 1},
        {"D:\\OLD\\TIKWEL.EXE", 1},
        {"tikwel.exe", 1},
        {"/home/me/TikWel.Exe", 1},
        {"A.EXE B.EXE", 0},
        {"", 0},
        {std::nullopt, 0},
        {"C:\\MYTIKWEL.EXE", 0},
        {"TIKWEL.EXE.BAK", 0},
        {"\"/x/tikwel.exe\" B.EXE", 1},
        {"A.EXE \"C:\\MY APPS\\TIKWEL.EXE\"", 1},
        {"\"C:\\TIKWEL.EXE B.EXE\"", 0},
        {"C:\\TIKWEL.EXE\\OTHER.EXE", 0},
        {"X\"Y.EXE C:\\TIKWEL.EXE", 1},
        {"\"X Y.EXE C:\\TIKWEL.EXE", 1},
    };
    for (const Case& c : cases) {
        StoreLoad(c.Load);
        EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), c.Expected) << c.Load.value_or("(absent)");
    }
}

TEST_F(AutoLoad, ALongLineKeepsEveryOtherEntry) {
    // Each head entry has 20 characters, so the program's own entry starts at offset 800. The
    // numbers begin at 100 to keep them three digits long.
    std::string head, tail;
    for (int i = 0; i < 40; ++i)
        head += "C:\\APPS\\PROG" + std::to_string(100 + i) + ".EXE ";
    for (int i = 0; i < 10; ++i)
        tail += " D:\\MORE" + std::to_string(i) + ".EXE";
    // Drops the last blank of head, because removing the entry takes the blank in front of it
    // along. The tail brings its own blank.
    std::string others = head.substr(0, head.size() - 1) + tail;
    ASSERT_GT(others.size(), 600u);

    StoreLoad(head + "C:\\T\\TIKWEL.EXE" + tail);
    EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), 1) << "found far past 499 characters";
    SetAutoLoad(FALSE, GetCurrentInstance());
    EXPECT_EQ(StoredLoad(), others);
    SetAutoLoad(TRUE, GetCurrentInstance());
    // Switched on again, the entry goes to the end of the line and not back to its old place.
    EXPECT_EQ(StoredLoad(), others + " C:\\T\\TIKWEL.EXE");
    EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), 1);
}

// MYTICKWELL ends in TICKWELL, so a comparison of endings alone would take it for ours, and
// switching off would then delete another program's entry.
TEST_F(AutoLoad, AnotherProgramWhoseNameEndsLikeOursIsLeftAlone) {
    UseModule("/usr/bin/tickwell");
    StoreLoad("/opt/MYTICKWELL");
    EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), 0);
    SetAutoLoad(TRUE, GetCurrentInstance());
    EXPECT_EQ(StoredLoad(), "/opt/MYTICKWELL /usr/bin/tickwell");
    SetAutoLoad(FALSE, GetCurrentInstance());
    EXPECT_EQ(StoredLoad(), "/opt/MYTICKWELL");
}

// Blanks separate the entries of the line, so the full path would read as two programs,
// "/home/me/My" and "Apps/tickwell". The bare file name still matches when the line is searched,
// so it can be found and removed again.
TEST_F(AutoLoad, APathWithABlankIsEnteredByItsFileName) {
    UseModule("/home/me/My Apps/tickwell");
    StoreLoad("A.EXE");
    SetAutoLoad(TRUE, GetCurrentInstance());
    EXPECT_EQ(StoredLoad(), "A.EXE tickwell");
    EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), 1);
    SetAutoLoad(FALSE, GetCurrentInstance());
    EXPECT_EQ(StoredLoad(), "A.EXE");
}

// A path longer than the 178 characters of a classic module name is used
// whole: cut, it would enter a file that does not exist, and its cut-off
// "file name" could be some other program's.
TEST_F(AutoLoad, ALongModulePathIsUsedWhole) {
    // The first slash and 170 letters make 171 characters and the next slash 172, so a cut at 178
    // would end after six of the b's.
    const std::string deep = "/" + std::string(170, 'a') + "/bbbbbbbbbbbbbbb/tickwell";
    UseModule(deep.c_str());
    char buffer[ProgramFileNameSize];
    EXPECT_STREQ(ProgramFileName(buffer, GetCurrentInstance()), "TICKWELL");

    StoreLoad("A.EXE /x/bbbbbb"); // the directory name that a cut at 178 would leave
    // A name cut to "bbbbbb" would match the entry /x/bbbbbb, read as on, and have that entry
    // removed by the next call.
    EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), 0);
    EXPECT_EQ(WritesDuring(FALSE), 0);
    SetAutoLoad(TRUE, GetCurrentInstance());
    EXPECT_EQ(StoredLoad(), "A.EXE /x/bbbbbb " + deep);
    EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), 1);
    EXPECT_TRUE(std::filesystem::exists(dirs.AutostartFile()));
    SetAutoLoad(FALSE, GetCurrentInstance());
    EXPECT_EQ(StoredLoad(), "A.EXE /x/bbbbbb");
}

// A module path without a file name has no entry to find, add or remove;
// asked to add one, it says that it could not.
TEST_F(AutoLoad, NoFileNameNoEntry) {
    UseModule("/opt/tickwell/");
    for (BOOL on : {FALSE, TRUE}) {
        StoreLoad("A.EXE C:\\DIR\\");
        EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), 0);
        EXPECT_EQ(WritesDuring(on), 0) << (on ? "on" : "off");
        // Only the failed request to switch on is reported; off is already the state. Taking the
        // messages here also keeps TearDown from reporting them.
        EXPECT_EQ(Messages().size(), on ? 1u : 0u) << (on ? "on" : "off");
    }
}

// A line too long to rewrite is never written back, whether the program's
// entry is at its start or past its first megabyte; it is still searched
// whole, and asked to change it the user is told that it did not.
TEST_F(AutoLoad, ALineTooLongToRewriteIsLeftAsItIsAndSaysSo) {
    std::string others;
    while (others.size() < (size_t(1) << 20) + 1000)
        others += "C:\\APPS\\PROGRAM" + std::to_string(others.size()) + ".EXE ";
    others.pop_back();
    struct Case {
        const char* Name;
        std::string Line;
        BOOL On;
        short Before;
        bool Told;
    };
    const Case cases[] = {
        {"ours first, off", "C:\\T\\TIKWEL.EXE " + others, FALSE, 1, true},
        {"ours past a megabyte, off", others + " C:\\T\\TIKWEL.EXE", FALSE, 1, true},
        {"ours past a megabyte, on", others + " C:\\T\\TIKWEL.EXE", TRUE, 1, false},
        {"without us, on", others, TRUE, 0, true},
        {"without us, off", others, FALSE, 0, false},
    };
    for (const Case& c : cases) {
        StoreLoad(c.Line);
        const std::string before = dirs.Read("WIN.INI");
        EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), c.Before) << c.Name;
        EXPECT_EQ(WritesDuring(c.On), 0) << c.Name;
        EXPECT_EQ(dirs.Read("WIN.INI"), before) << c.Name;
        EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), c.Before) << c.Name;
        const std::vector<std::string> told = Messages();
        ASSERT_EQ(told.size(), c.Told ? 1u : 0u) << c.Name;
        if (c.Told) {
            EXPECT_NE(told[0].find(c.On ? "could not be turned on" : "could not be turned off"),
                      std::string::npos)
                << told[0];
        }
    }
}

// Switching on makes the line " C:\T\TIKWEL.EXE" with a leading blank. Switching off must take
// that blank along, or blanks would pile up with each round.
TEST_F(AutoLoad, OnThenOffLeavesAnEmptyLineEmpty) {
    StoreLoad("");
    SetAutoLoad(TRUE, GetCurrentInstance());
    EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), 1);
    SetAutoLoad(FALSE, GetCurrentInstance());
    EXPECT_EQ(StoredLoad(), "");
    EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), 0);
}

TEST_F(AutoLoad, TheSessionsAutostartEntryFollowsTheOption) {
    UseModule("/usr/bin/tickwell");
    const std::string entry = dirs.AutostartFile();
    SetAutoLoad(TRUE, GetCurrentInstance());
    // Must stop the test here if the file is missing, since the next check reads its content
    // without asking again.
    ASSERT_TRUE(std::filesystem::exists(entry));
    // The path stands in quotes, and the --autostart argument follows outside them.
    EXPECT_NE(ScratchDirs::ReadFile(entry)->find("Exec=\"/usr/bin/tickwell\" --autostart"),
              std::string::npos);
    SetAutoLoad(FALSE, GetCurrentInstance());
    EXPECT_FALSE(std::filesystem::exists(entry));
}

// The desktop's own switch for the login start counts: switched off there,
// the option reads off; turned on in the dialog, it is on everywhere again.
TEST_F(AutoLoad, ReadsOffWhileTheDesktopKeepsTheClockFromStarting) {
    UseModule("/usr/bin/tickwell");
    const std::string entry = dirs.AutostartFile();
    StoreLoad("A.EXE");
    SetAutoLoad(TRUE, GetCurrentInstance());
    ASSERT_EQ(IsAutoLoadOn(GetCurrentInstance()), 1);
    // Kept to show later that switching on again does not add a second entry to a line that
    // already names the program.
    const std::string line = *StoredLoad();
    // Adds the desktop's switch to the entry as it stands, leaving the load line untouched. The
    // two sources now disagree, and the option must read off.
    ScratchDirs::WriteFile(entry, ScratchDirs::ReadFile(entry).value_or("") + "Hidden=true\n");

    EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), 0);
    EXPECT_EQ(WritesDuring(FALSE), 0) << "off is off already";
    // Asking for off must not clear the desktop's switch; only switching on does that.
    EXPECT_NE(ScratchDirs::ReadFile(entry).value_or("").find("Hidden=true"), std::string::npos);
    SetAutoLoad(TRUE, GetCurrentInstance());
    EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), 1);
    EXPECT_EQ(StoredLoad(), line);
    EXPECT_EQ(ScratchDirs::ReadFile(entry).value_or("").find("Hidden=true"), std::string::npos);
}

} // namespace

namespace {

// WIN.INI in a directory others may write to: its line starts nothing at
// login, so the option is left as the user's own autostart entry has it,
// and asked to change it the user is told why it cannot be.
TEST_F(AutoLoad, ALineOthersMayHaveWrittenIsNotChangedAndSaysWhy) {
    UseModule("/usr/bin/tickwell");
    StoreLoad("A.EXE");
    std::filesystem::permissions(dirs.WinDir, std::filesystem::perms(0777));
    for (BOOL on : {TRUE, FALSE}) {
        EXPECT_EQ(WritesDuring(on), 0) << (on ? "on" : "off");
        EXPECT_EQ(IsAutoLoadOn(GetCurrentInstance()), 0);
        const std::vector<std::string> told = Messages();
        if (on) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find("others may write to"), std::string::npos) << told[0];
        } else {
            EXPECT_TRUE(told.empty()) << "off, as it is already";
        }
    }
    EXPECT_EQ(StoredLoad(), "A.EXE");
    EXPECT_FALSE(std::filesystem::exists(dirs.AutostartFile()));
}

} // namespace

namespace {

// Turned on from a program in a build tree (CMake's cache beside it, as
// `make run` starts it), the option goes on and says that the login entry
// names a build that `make clean` removes; from anywhere else, or off,
// nothing is said. A FIFO of the cache's name is no cache, and is never
// waited on.
TEST_F(AutoLoad, OnFromABuildTreeSaysThatLoginStartsThatBuild) {
    struct TCase {
        const char* Name;
        const char* Beside; // "file", "fifo" or "" for nothing
        bool Told;
    };
    const TCase cases[] = {
        {"a build tree", "file", true},
        {"an installed program", "", false},
        {"a FIFO named like the cache", "fifo", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string dir = dirs.Root + "/build-" + c.Beside;
        std::filesystem::create_directories(dir);
        const std::string cache = dir + "/CMakeCache.txt";
        if (std::string(c.Beside) == "file") {
            ScratchDirs::WriteFile(cache, "CMAKE_BUILD_TYPE:STRING=\n");
        } else if (std::string(c.Beside) == "fifo") {
            ASSERT_EQ(mkfifo(cache.c_str(), 0600), 0);
        }
        const std::string program = dir + "/tickwell";
        UseModule(program.c_str());
        StoreLoad("A.EXE");
        SetAutoLoad(TRUE, GetCurrentInstance());
        EXPECT_EQ(StoredLoad(), "A.EXE " + program) << "the option goes on all the same";
        std::vector<std::string> told = Messages();
        if (c.Told) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_NE(told[0].find(program), std::string::npos) << told[0];
            EXPECT_NE(told[0].find("make clean"), std::string::npos) << told[0];
        } else {
            EXPECT_TRUE(told.empty());
        }
        SetAutoLoad(FALSE, GetCurrentInstance());
        EXPECT_TRUE(Messages().empty()) << "off says nothing";
    }
}

} // namespace

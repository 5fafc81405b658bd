#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "helpers/scratchdir.h"
#include "win/kernel/autostart.h"
#include "win/kernel/module.h"
#include "win/windows.h"

namespace fs = std::filesystem;
using win::kernel::DesktopExecValue;

namespace {

// What a desktop environment does with an Exec value: undo the string
// escapes, split the command line with its quoting rules, then expand the
// only field code we may use, "%%".
std::vector<std::string> ParseExec(std::string_view value) {
    std::string exec;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            exec += value[i];
            continue;
        }
        char c = value[++i];
        exec += c == 's' ? ' ' : c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
    }
    std::vector<std::string> args;
    std::string current;
    bool quoted = false, inArg = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size() &&
                std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos)
                current += exec[++i];
            else if (c == '"')
                quoted = false;
            else
                current += c;
        } else if (c == ' ') {
            if (inArg)
                args.push_back(current);
            current.clear();
            inArg = false;
        } else if (c == '"') {
            quoted = inArg = true;
        } else {
            current += c;
            inArg = true;
        }
    }
    if (inArg)
        args.push_back(current);
    for (std::string& arg : args) {
        std::string expanded;
        for (size_t i = 0; i < arg.size(); ++i) {
            expanded += arg[i];
            if (arg[i] == '%' && i + 1 < arg.size() && arg[i + 1] == '%')
                ++i;
        }
        arg = expanded;
    }
    return args;
}

TEST(DesktopExec, QuotesAnyPathSoThatItParsesBack) {
    const char* const paths[] = {
        "/usr/bin/tickwell",
        "/opt/my apps/tickwell",
        "/a\"b",
        "/a$b`c",
        "/a\\b",
        "/100%/t",
        "/new\nline",
        "/tab\there",
        "/\xc3\xbcnic\xc3\xb8"
        "de/tickwell",
        "/semi;colon&pipe|",
        "/'single'",
        "/end\\",
        "/mix\\\"$`%%\\n",
    };
    for (const char* path : paths) {
        std::string value = DesktopExecValue(path);
        EXPECT_EQ(ParseExec(value), (std::vector<std::string>{path, "--autostart"})) << value;
        for (char c : value)
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "raw control character in " << value;
    }
    EXPECT_EQ(DesktopExecValue("/usr/bin/tickwell"), "\"/usr/bin/tickwell\" --autostart");
    EXPECT_EQ(DesktopExecValue("/a\\b\"c"), "\"/a\\\\\\\\b\\\\\"c\" --autostart");
}

class Autostart : public ::testing::Test {
protected:
    void SetUp() override { win::kernel::SetModulePath("/opt/t/tickwell"); }
    void TearDown() override { win::kernel::SetModulePath(""); }

    bool EntryExists() const { return fs::exists(fs::symlink_status(dirs.AutostartFile())); }
    std::string Entry() const { return ScratchDirs::ReadFile(dirs.AutostartFile()).value_or(""); }

    ScratchDirs dirs;
};

TEST_F(Autostart, TheEntryComesAndGoesWithTheLoadLine) {
    struct Step {
        LPCSTR Load;
        bool Expected;
    };
    const Step steps[] = {
        {"A.EXE /opt/t/tickwell", true},
        {"A.EXE", false},
        {"C:\\OTHER\\TICKWELL B.EXE", true}, // any directory, any letter case
        {"/opt/MYTICKWELL", false},          // another program
        {"tickwell.bak /x/tickwell/run", false},
        {"tickwell", true},
        {"", false},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(WriteProfileString("windows", "load", step.Load));
        EXPECT_EQ(EntryExists(), step.Expected) << "load=" << step.Load;
    }
    ASSERT_TRUE(WriteProfileString("windows", "load", "tickwell"));
    ASSERT_TRUE(WriteProfileString("windows", nullptr, nullptr));
    EXPECT_FALSE(EntryExists()) << "deleting [windows] drops the load line";
}

// A load line edited by hand is made real when the program reads it.
TEST_F(Autostart, AHandEditedLoadLineTakesEffectWhenRead) {
    char line[100];
    ScratchDirs::WriteFile(dirs.Path("WIN.INI"), "[windows]\nload=A.EXE /opt/t/tickwell\n");
    ASSERT_FALSE(EntryExists());
    GetProfileString("windows", "load", "", line, sizeof line);
    EXPECT_TRUE(EntryExists());
    ScratchDirs::WriteFile(dirs.Path("WIN.INI"), "[windows]\nload=A.EXE\n");
    GetProfileString("windows", "load", "", line, sizeof line);
    EXPECT_FALSE(EntryExists());
}

TEST_F(Autostart, TheEntryStartsThisProgramMinimized) {
    ASSERT_TRUE(WriteProfileString("windows", "load", "/opt/t/tickwell"));
    std::string entry = Entry();
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(entry.find("\nExec=\"/opt/t/tickwell\" --autostart\n"), std::string::npos);
    EXPECT_NE(entry.find("\nX-Tickwell-Owned=true\n"), std::string::npos);

    // Moved program: our own entry follows it.
    win::kernel::SetModulePath("/usr/local/bin/tickwell");
    ASSERT_TRUE(WriteProfileString("windows", "load", "/usr/local/bin/tickwell"));
    EXPECT_NE(Entry().find("\nExec=\"/usr/local/bin/tickwell\" --autostart\n"), std::string::npos);
}

TEST_F(Autostart, NeverTouchesAnEntryItDidNotWrite) {
    const std::string foreign[] = {
        "[Desktop Entry]\nType=Application\nExec=/home/me/my-own-clock\n",
        "[Desktop Entry]\nExec=x\n[Other]\nX-Tickwell-Owned=true\n",
    };
    for (const std::string& text : foreign) {
        ScratchDirs::WriteFile(dirs.AutostartFile(), text);
        ASSERT_TRUE(WriteProfileString("windows", "load", "/opt/t/tickwell"));
        EXPECT_EQ(Entry(), text);
        ASSERT_TRUE(WriteProfileString("windows", "load", ""));
        EXPECT_EQ(Entry(), text);
    }
    // A link is somebody's arrangement, even to a file that looks like ours.
    fs::remove(dirs.AutostartFile());
    std::string ours = dirs.Root + "/looks-like-ours.desktop";
    ScratchDirs::WriteFile(ours, "[Desktop Entry]\nX-Tickwell-Owned=true\n");
    fs::create_symlink(ours, dirs.AutostartFile());
    ASSERT_TRUE(WriteProfileString("windows", "load", ""));
    EXPECT_TRUE(fs::is_symlink(dirs.AutostartFile()));
    EXPECT_TRUE(fs::exists(ours));
}

TEST_F(Autostart, OnlyTheLoadLineCounts) {
    ASSERT_TRUE(WriteProfileString("windows", "run", "/opt/t/tickwell"));
    ASSERT_TRUE(WriteProfileString("other", "load", "/opt/t/tickwell"));
    EXPECT_FALSE(EntryExists());
}

} // namespace

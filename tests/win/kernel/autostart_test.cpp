#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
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
        "/opt/a=b%c/tickwell",
        "/-x=1/$HOME/tickwell",
    };
    for (const char* path : paths) {
        std::string value = DesktopExecValue(path);
        // A path with a '%' is the shell's $0; see GLibLaunchesTheProgram.
        std::vector<std::string> expected = {path, "--autostart"};
        if (std::string_view(path).find('%') != std::string_view::npos)
            expected = {"/bin/sh", "-c", "exec \"$0\" --autostart", path};
        EXPECT_EQ(ParseExec(value), expected) << value;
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

TEST_F(Autostart, TheEntryRunsThisProgramAsStartedAtLogin) {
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

// An entry quoted by hand names the program inside the quotes, blanks and all.
TEST_F(Autostart, AQuotedEntryStartsTheProgramItNames) {
    const std::string program = dirs.Root + "/my apps/tickwell";
    const std::string load = "A.EXE \"" + program + "\" B.EXE";
    ASSERT_TRUE(WriteProfileString("windows", "load", load.c_str()));
    EXPECT_NE(Entry().find("\nExec=" + DesktopExecValue(program) + "\n"), std::string::npos) << Entry();
    ASSERT_TRUE(WriteProfileString("windows", "load", "A.EXE B.EXE"));
    EXPECT_FALSE(EntryExists());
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

// The desktop's tool for startup applications switched the entry off, by
// one of its keys or by deleting the file: a start leaves that as it is
// and sees the option off; the user's "on" from the dialog (a write of the
// load line) turns it on again, keeping whatever else the desktop wrote.
TEST_F(Autostart, ADesktopsSwitchOffStaysUntilTheUserTurnsItOnAgain) {
    struct Case {
        const char* Name;
        std::string (*SwitchOff)(const std::string& entry); // none: the file is deleted
    };
    const Case cases[] = {
        {"Hidden", [](const std::string& e) { return e + "Hidden=true\n"; }},
        {"GNOME",
         [](const std::string& e) {
             std::string off = e;
             off.replace(off.find("X-GNOME-Autostart-enabled=true"), 30,
                         "X-GNOME-Autostart-enabled=false");
             return off + "X-GNOME-Autostart-Delay=5\n";
         }},
        {"deleted", nullptr},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteProfileString("windows", "load", "A.EXE /opt/t/tickwell"));
        ASSERT_TRUE(EntryExists());
        if (c.SwitchOff)
            ScratchDirs::WriteFile(dirs.AutostartFile(), c.SwitchOff(Entry()));
        else
            fs::remove(dirs.AutostartFile());
        const std::string off = Entry();

        char line[100];
        GetProfileString("windows", "load", "", line, sizeof line);
        EXPECT_STREQ(line, "A.EXE") << c.Name << ": the program sees what starts at login";
        EXPECT_EQ(EntryExists(), c.SwitchOff != nullptr) << c.Name;
        EXPECT_EQ(Entry(), off) << c.Name << ": a start undid the switch-off";
        EXPECT_NE(dirs.Read("WIN.INI").find("load=A.EXE /opt/t/tickwell\n"), std::string::npos);

        ASSERT_TRUE(WriteProfileString("windows", "load", "A.EXE /opt/t/tickwell"));
        const std::string on = Entry();
        EXPECT_EQ(on.find("Hidden=true"), std::string::npos) << c.Name;
        EXPECT_EQ(on.find("X-GNOME-Autostart-enabled=false"), std::string::npos) << c.Name;
        if (c.SwitchOff == cases[1].SwitchOff) {
            EXPECT_NE(on.find("X-GNOME-Autostart-Delay=5\n"), std::string::npos) << on;
        }
        GetProfileString("windows", "load", "", line, sizeof line);
        EXPECT_STREQ(line, "A.EXE /opt/t/tickwell") << c.Name;
        ASSERT_TRUE(WriteProfileString("windows", "load", "A.EXE"));
        EXPECT_FALSE(EntryExists()) << c.Name;
    }
}

// A start from another copy of the program (a build tree, say) changes
// nothing: the entry goes on starting what the load line names, and it is
// not even rewritten.
TEST_F(Autostart, AStartFromAnotherCopyLeavesTheEntryAlone) {
    const char* const lines[] = {"A.EXE /opt/t/tickwell", "tickwell"};
    for (const char* load : lines) {
        ASSERT_TRUE(WriteProfileString("windows", "load", load));
        const std::string written = Entry();
        struct stat before {};
        ASSERT_EQ(::stat(dirs.AutostartFile().c_str(), &before), 0);
        EXPECT_NE(written.find("Exec=\"/opt/t/tickwell\" --autostart\n"), std::string::npos);

        win::kernel::SetModulePath("/home/me/src/tickwell/build/tickwell");
        char line[100];
        GetProfileString("windows", "load", "", line, sizeof line);
        EXPECT_STREQ(line, load);
        struct stat after {};
        ASSERT_EQ(::stat(dirs.AutostartFile().c_str(), &after), 0);
        EXPECT_EQ(Entry(), written) << load;
        EXPECT_EQ(after.st_ino, before.st_ino) << load << ": rewritten with nothing to change";
        win::kernel::SetModulePath("/opt/t/tickwell");
    }
    // A path edited into the line by hand is what the entry starts next.
    ScratchDirs::WriteFile(dirs.AutostartFile(), Entry() + "X-GNOME-Autostart-Delay=5\n");
    ScratchDirs::WriteFile(dirs.Path("WIN.INI"), "[windows]\nload=/usr/local/bin/tickwell\n");
    char line[100];
    GetProfileString("windows", "load", "", line, sizeof line);
    EXPECT_NE(Entry().find("Exec=\"/usr/local/bin/tickwell\" --autostart\n"), std::string::npos)
        << Entry();
    EXPECT_NE(Entry().find("X-GNOME-Autostart-Delay=5\n"), std::string::npos);
}

TEST_F(Autostart, ANewEntryGetsWhatTheUmaskLeaves) {
    const mode_t saved = ::umask(077);
    ASSERT_TRUE(WriteProfileString("windows", "load", "/opt/t/tickwell"));
    ::umask(saved);
    struct stat st {};
    ASSERT_EQ(::stat(dirs.AutostartFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// GLib's own reading of the entry, as the session starts it at login, and
// the freedesktop validator, for paths that hold what the Exec line's
// quoting and field codes treat specially.
TEST_F(Autostart, GLibLaunchesTheProgramWhateverItsPath) {
    ASSERT_EQ(std::system("command -v gio >/dev/null && command -v desktop-file-validate >/dev/null"),
              0)
        << "gio (libglib2.0-bin) and desktop-file-validate are installed by tools/install-deps.sh";
    const std::string dirsNames[] = {
        "plain",       "my apps",   "100%",          "%%a%b%",   "q\"uo$te`d\\x",
        "semi;c&p|'s'", "\xc3\xbcnic\xc3\xb8" "de", "tab\there", "new\nline", "brace{}[]#=~",
        "a=b%c",       "-x=1",      "$HOME",         "=%",
    };
    int n = 0;
    for (const std::string& name : dirsNames) {
        const std::string program = dirs.Root + "/" + name + "/tickwell";
        const std::string out = dirs.Root + "/out" + std::to_string(n++);
        ScratchDirs::WriteFile(program, "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + out + "'\n");
        fs::permissions(program, fs::perms::owner_all);
        win::kernel::SetModulePath(program);
        // A path with a blank or a quote is entered by its file name (the
        // load line is split at blanks outside quotes); the entry then
        // starts the program that wrote it.
        const std::string load = name.find_first_of(" \t\n\"") == std::string::npos ? program : "tickwell";
        ASSERT_TRUE(WriteProfileString("windows", "load", load.c_str())) << name;
        ASSERT_TRUE(EntryExists()) << name;
        const std::string entry = "'" + dirs.AutostartFile() + "'";
        EXPECT_EQ(std::system(("desktop-file-validate " + entry + " >&2").c_str()), 0)
            << name << ":\n" << Entry();
        EXPECT_EQ(std::system(("gio launch " + entry + " >&2").c_str()), 0) << name << ":\n" << Entry();
        std::string ran;
        for (int i = 0; i < 200 && ran.empty(); ++i) {
            ::usleep(20000);
            ran = ScratchDirs::ReadFile(out).value_or("");
        }
        EXPECT_EQ(ran, program + "\n--autostart\n") << name << ":\n" << Entry();
        ASSERT_TRUE(WriteProfileString("windows", "load", ""));
    }
}

TEST_F(Autostart, OnlyTheLoadLineCounts) {
    ASSERT_TRUE(WriteProfileString("windows", "run", "/opt/t/tickwell"));
    ASSERT_TRUE(WriteProfileString("other", "load", "/opt/t/tickwell"));
    EXPECT_FALSE(EntryExists());
}

} // namespace

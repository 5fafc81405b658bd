// The whole clock in one process, the way a desktop treats it: started from
// whatever its files hold, ticked by a simulated clock, its dialogs answered
// from inside their modal loops, closed through the message loop.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "win/bwcc/bwcc.h"
#include "win/gdi/gdistats.h"
#include "win/user/controlprotocol.h"
#include "win/user/testing.h"
#include "window/clockapp.h"
#include "window/clockfixture.h"

namespace reliability {

using clocktest::At;

constexpr const char* AboutCaption = "About Tickwell";
constexpr const char* ConfigCaption = "Tickwell Config";
constexpr int IdAnalog = 301;
constexpr int IdDigital = 302;

// Answers the program's modal dialogs. A helper window of a foreign
// instance (so that no search for the clock's own windows finds it) gets a
// posted message, which only a running loop delivers: the dialog's own. It
// looks for the dialog and acts on it, or posts itself again a bounded
// number of times while the dialog is not up yet.
class TDialogHand {
public:
    using TAction = std::function<void(HWND dialog)>;

    TDialogHand() {
        WNDCLASS wc;
        wc.lpfnWndProc = &TDialogHand::Proc;
        wc.hInstance = ForeignInstance();
        wc.lpszClassName = "TickwellReliabilityHand";
        RegisterClass(&wc); // a second registration fails harmlessly
        Helper = CreateWindow("TickwellReliabilityHand", "", WS_POPUP, 0, 0, 1, 1, nullptr,
                              nullptr, ForeignInstance(), nullptr);
        Current() = this;
    }
    ~TDialogHand() {
        DestroyWindow(Helper);
        Current() = nullptr;
    }
    TDialogHand(const TDialogHand&) = delete;
    TDialogHand& operator=(const TDialogHand&) = delete;

    // The next time a dialog with this caption is up, `action` runs on it;
    // the action must end the dialog.
    void Expect(const std::string& caption, TAction action) {
        Pending.push_back({caption, std::move(action)});
        Tries = 0;
        if (!Posted)
            Posted = PostMessage(Helper, WM_LOOK, 0, 0) != FALSE;
    }
    void Forget() { Pending.clear(); }

    static void Press(HWND dialog, int id) {
        PostMessage(dialog, WM_COMMAND, WPARAM(MAKELONG(WORD(id), BN_CLICKED)),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    static TAction Pressing(int id) {
        return [id](HWND dialog) { Press(dialog, id); };
    }
    // Picks a face with its radio button, then presses Ok.
    static TAction ChoosingFace(int radio) {
        return [radio](HWND dialog) {
            SendDlgItemMessage(dialog, radio, win::ctl::BM_CLICK, 0, 0);
            Press(dialog, IDOK);
        };
    }

    static HINSTANCE ForeignInstance() {
        return reinterpret_cast<HINSTANCE>(std::uintptr_t{0x2300});
    }

    int Answered = 0;
    HWND Helper = nullptr;

private:
    static constexpr UINT WM_LOOK = WM_USER + 300;
    static constexpr int MaxTries = 2000;

    struct TExpected {
        std::string Caption;
        TAction Action;
    };

    static TDialogHand*& Current() {
        static TDialogHand* current = nullptr;
        return current;
    }
    struct TSearch {
        const std::string* Caption;
        HWND Found;
    };
    static BOOL FindCaption(HWND hwnd, LPARAM data) {
        auto* search = reinterpret_cast<TSearch*>(data);
        char text[128] = {};
        GetWindowText(hwnd, text, sizeof text);
        if (*search->Caption == text && IsWindowVisible(hwnd)) {
            search->Found = hwnd;
            return FALSE;
        }
        return TRUE;
    }
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        TDialogHand* self = Current();
        if (message != WM_LOOK || !self || hwnd != self->Helper)
            return DefWindowProc(hwnd, message, wParam, lParam);
        self->Posted = false;
        for (auto it = self->Pending.begin(); it != self->Pending.end(); ++it) {
            TSearch search{&it->Caption, nullptr};
            EnumWindows(&TDialogHand::FindCaption, reinterpret_cast<LPARAM>(&search));
            if (search.Found) {
                TAction action = std::move(it->Action);
                self->Pending.erase(it);
                ++self->Answered;
                action(search.Found);
                return 0;
            }
        }
        if (!self->Pending.empty() && ++self->Tries < MaxTries)
            self->Posted = PostMessage(self->Helper, WM_LOOK, 0, 0) != FALSE;
        return 0;
    }

    std::vector<TExpected> Pending;
    int Tries = 0;
    bool Posted = false;
};

// Descriptors by kind. Qt's worker threads come and go, each with an
// eventfd of its own, so those are counted against the threads alive.
struct TFds {
    int Other = 0;
    int EventFds = 0;
    int Threads = 0;
};

inline int CountEntries(const char* dirName) {
    int count = 0;
    if (DIR* dir = opendir(dirName)) {
        while (const dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(dir);
    }
    return count;
}

inline TFds OpenFileDescriptors() {
    TFds fds;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return fds;
    const int own = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own)
            continue;
        char target[256] = {};
        const std::string link = std::string("/proc/self/fd/") + entry->d_name;
        const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n > 0 && std::string(target, size_t(n)) == "anon_inode:[eventfd]")
            ++fds.EventFds;
        else
            ++fds.Other;
    }
    closedir(dir);
    fds.Threads = CountEntries("/proc/self/task");
    return fds;
}

// What a long run must not pile up.
struct TLiveCounts {
    int Gdi = 0;
    win::gdi::GdiCounts GdiKinds;
    int Windows = 0;
    int Timers = 0;
    int Fds = 0; // descriptors other than the threads' own
    TFds FdKinds;
    long RssKb = 0;
};

inline long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

inline TLiveCounts LiveCounts() {
    TLiveCounts c;
    c.GdiKinds = win::gdi::LiveObjects();
    c.Gdi = c.GdiKinds.Total();
    c.Windows = win::user::LiveWindowsForTest();
    c.Timers = win::user::LiveTimersForTest();
    c.FdKinds = OpenFileDescriptors();
    c.Fds = c.FdKinds.Other + c.FdKinds.EventFds - c.FdKinds.Threads;
    c.RssKb = ResidentKb();
    return c;
}

// The file's bytes; empty for a file that is missing or is no file at all.
inline std::string Describe(const win::gdi::GdiCounts& c) {
    return std::to_string(c.Pens) + " pens, " + std::to_string(c.Brushes) + " brushes, " +
           std::to_string(c.Fonts) + " fonts, " + std::to_string(c.Bitmaps) + " bitmaps, " +
           std::to_string(c.DCs) + " contexts";
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ReliabilityTest : public clocktest::ClockTest {
protected:
    void SetUp() override {
        clocktest::ClockTest::SetUp();
        App.reset(); // the clock brings its own application object
        WinDir = Dir / "windows";
        Hand = std::make_unique<TDialogHand>();
    }
    void TearDown() override {
        Clock.reset(); // destroys the clock window, if it is still there
        Hand.reset();
        clocktest::ClockTest::TearDown();
    }

    // Starts the clock as WinMain does, without entering its loop: the
    // first-start about box, if the files ask for one, is answered.
    TTickwell* Start(int cmdShow = SW_SHOWNORMAL) {
        Hand->Expect(AboutCaption, TDialogHand::Pressing(IDOK));
        BWCCGetVersion();
        std::strcpy(TypeFace, "Helvetica");
        const int show = ChooseShowCommand(cmdShow);
        Clock = std::make_unique<TClockApp>("Tickwell", GetCurrentInstance(), nullptr,
                                            CommandLine, show);
        Clock->InitInstance();
        Hand->Forget();
        return dynamic_cast<TTickwell*>(Clock->MainWindow);
    }

    HWND ClockWindow() const {
        return Clock && Clock->MainWindow ? Clock->MainWindow->HWindow : nullptr;
    }

    // Runs `seconds` seconds of simulated time, one timer round a second,
    // and returns how many ticks reached the clock.
    int Tick(int seconds = 1, std::int64_t step = 1000) {
        int ticks = 0;
        for (int i = 0; i < seconds; ++i) {
            Now += step;
            ticks += win::user::RunPendingTimersForTest();
            win::user::PumpMessagesForTest();
        }
        return ticks;
    }

    // Opens "Config ..." from the system menu; `action` answers the dialog.
    // True when the dialog came up and was answered.
    bool Config(TDialogHand::TAction action) {
        const int before = Hand->Answered;
        Hand->Expect(ConfigCaption, std::move(action));
        SendMessage(ClockWindow(), WM_SYSCOMMAND, CM_CONFIG, 0);
        Hand->Forget();
        return Hand->Answered == before + 1;
    }

    // Closes the clock the way the window manager's close button does and
    // runs the program's own loop until the clock has ended.
    void Close() {
        const HWND hwnd = ClockWindow();
        ASSERT_NE(hwnd, nullptr);
        PostMessage(hwnd, WM_CLOSE, 0, 0);
        Clock->MessageLoop();
        EXPECT_FALSE(IsWindow(hwnd));
    }

    std::string FileBytes(const char* name) const { return ReadBytes(WinDir / name); }
    void PutFile(const char* name, const std::string& bytes) const {
        WriteBytes(WinDir / name, bytes);
    }

    std::filesystem::path WinDir;
    std::unique_ptr<TDialogHand> Hand;
    std::unique_ptr<TClockApp> Clock;
};

} // namespace reliability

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

using testhelpers::TDialogHand;

// Picks a face with its radio button, then presses Ok.
inline TDialogHand::TStep ChoosingFace(int radio) {
    return [radio](HWND dialog) {
        SendDlgItemMessage(dialog, radio, win::ctl::BM_CLICK, 0, 0);
        TDialogHand::Press(dialog, IDOK);
        return true;
    };
}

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
        Hand = std::make_unique<TDialogHand>(TDialogHand::TPace::Posted);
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
        Hand->Expect(ConfigCaption, [action = std::move(action)](HWND dialog) {
            action(dialog);
            return true;
        });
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

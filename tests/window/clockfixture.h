// A fresh Windows directory, fresh program-wide state, a simulated clock,
// and an application object for the clock window to run its dialogs in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "face/face.h"
#include "helpers/clocktimes.h"
#include "helpers/dialoghand.h"
#include "model/clocktime.h"
#include "model/settings.h"
#include "win/kernel/timesource.h"
#include "win/owl/owl.h"
#include "win/windows.h"
#include "window/tickwell.h"

namespace clocktest {

constexpr std::int64_t At(int hour, int minute, int second, int hundredths = 0) {
    // A day well after the epoch, so that the date part is never zero.
    return 20000LL * 86400000 + ((hour * 60 + minute) * 60 + second) * 1000LL + hundredths * 10;
}

inline bool SameTime(const ClockTime& a, const ClockTime& b) {
    return a.Hour == b.Hour && a.Minute == b.Minute && a.Second == b.Second &&
           a.Hundredths == b.Hundredths;
}

// Reads a [Clock] key; none when the key is absent.
inline std::optional<std::string> ClockKey(const char* key) {
    char buffer[64];
    GetPrivateProfileString(ClockSection, key, "\x01", buffer, sizeof buffer, ProfileName);
    if (std::string(buffer) == "\x01")
        return std::nullopt;
    return std::string(buffer);
}

inline void SetClockKey(const char* key, const char* value) {
    WritePrivateProfileString(ClockSection, key, value, ProfileName);
}

// Dispatches what is queued for a while (posted messages, paints, timers).
inline void Pump(int rounds = 20) {
    MSG msg;
    for (int i = 0; i < rounds; ++i)
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
}

using testhelpers::TDialogHand;

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tickwell-window-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        Dir = pattern;
        std::filesystem::create_directories(Dir / "windows");
        std::filesystem::create_directories(Dir / "xdg");
        setenv("TICKWELL_WINDIR", (Dir / "windows").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Dir / "xdg").c_str(), 1);

        ClockSettings = {};
        ClockColors = DefaultClockColors;
        CurrentTime = {};
        TickTimer = 0;
        IconTitleWindow = nullptr;
        NumbersFont = nullptr;
        Now = At(10, 15, 30);
        win::kernel::SetTimeSource([this] { return Now; });
        App = std::make_unique<TApplication>("Tickwell", GetCurrentInstance(), nullptr, CommandLine,
                                             SW_SHOWNORMAL);
    }

    void TearDown() override {
        App.reset(); // destroys the main window, if any
        for (TWindowsObject* window : Windows)
            delete window;
        Windows.clear();
        Pump(2);
        win::kernel::SetTimeSource({});
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }

    // A profile in which the first-start rule has already run.
    void NotFirstStart() {
        SetClockKey("Top", "1");
        SetClockKey("Version", "544");
    }

    // Creates a clock window object (kept until the test ends).
    template <class T = TTickwell> T* MakeClock() {
        auto* clock = new T(nullptr, "Tikwel");
        Windows.push_back(clock);
        if (!clock->Create())
            return nullptr;
        return clock;
    }

    std::filesystem::path Dir;
    std::int64_t Now = 0;
    std::unique_ptr<TApplication> App;
    std::vector<TWindowsObject*> Windows;
    char CommandLine[1] = {0};
};

} // namespace clocktest

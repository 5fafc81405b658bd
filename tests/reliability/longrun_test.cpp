// Long runs: a whole simulated day with the awkward moments in it, and the
// configuration dialog a thousand times. Whatever the clock holds while it
// runs (graphics objects, windows, timers, descriptors, memory) must stay
// level once it has warmed up.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "reliability.h"

#if defined(__SANITIZE_ADDRESS__)
#define TICKWELL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TICKWELL_ASAN 1
#endif
#endif

namespace reliability {
namespace {

constexpr std::int64_t Second = 1000;
// Ticks land half a second into each second, well past the moment the
// layer's aligned timer is due.
constexpr int Half = 50;
constexpr std::int64_t Hour = 3600 * Second;
constexpr std::int64_t Day = 24 * Hour;

// Leak checks, not speed targets: the memory bound only has to be far
// above what the allocator keeps for itself and far below what a leak of
// every tick or every dialog would add up to.
constexpr long RssSlackKb = 8 * 1024;

void ExpectLevel(const TLiveCounts& warm, const TLiveCounts& now, const char* when) {
    EXPECT_EQ(now.Gdi, warm.Gdi) << when << ": " << Describe(warm.GdiKinds) << " after warm-up, " << Describe(now.GdiKinds) << " now";
    EXPECT_EQ(now.Windows, warm.Windows) << when;
    EXPECT_EQ(now.Timers, warm.Timers) << when;
    EXPECT_EQ(now.Fds, warm.Fds) << when << ": " << warm.FdKinds.Other << " + " << warm.FdKinds.EventFds
                                 << " eventfds for " << warm.FdKinds.Threads << " threads after warm-up, "
                                 << now.FdKinds.Other << " + " << now.FdKinds.EventFds << " for "
                                 << now.FdKinds.Threads << " now";
    ::testing::Test::RecordProperty("ResidentGrowthKb", std::to_string(now.RssKb - warm.RssKb));
#ifndef TICKWELL_ASAN
    // AddressSanitizer holds freed memory in quarantine: its RSS says
    // nothing about leaks (it reports those itself).
    EXPECT_LT(now.RssKb - warm.RssKb, RssSlackKb) << when << ": resident " << warm.RssKb
                                                   << " kB after warm-up, " << now.RssKb << " kB now";
#endif
}

class LongRun : public ReliabilityTest {
protected:
    void SetUp() override {
        ReliabilityTest::SetUp();
        PutFile("TIKWEL.INI", "[Clock]\nTop=1\nVersion=544\nType=1\nShowSeconds=1\nTitle=1\n"
                              "3DNumbers=1\nWidth=160\nHeight=160\n");
    }

    // The time of day the face shows is the time of day of the clock.
    void ExpectShowsNow(const char* when) {
        const std::int64_t ofDay = ((Now % Day) + Day) % Day;
        const int seconds = int(ofDay / Second);
        EXPECT_EQ(CurrentTime.Hour, seconds / 3600) << when;
        EXPECT_EQ(CurrentTime.Minute, seconds / 60 % 60) << when;
        EXPECT_EQ(CurrentTime.Second, seconds % 60) << when;
    }

    void MinimizeAndRestore(HWND hwnd) {
        ShowWindow(hwnd, SW_MINIMIZE);
        EXPECT_TRUE(IsIconic(hwnd));
        EXPECT_EQ(Tick(3), 3); // ticks paint into the icon meanwhile
        ShowWindow(hwnd, SW_RESTORE);
        EXPECT_FALSE(IsIconic(hwnd));
        win::user::PumpMessagesForTest();
    }
};

// A day at one tick a second, and the moments a clock gets wrong: the hour
// that loses a digit, midnight, a clock set back an hour, a jump of a day;
// every simulated hour the window is minimized and restored and the face
// changed through the dialog.
TEST_F(LongRun, ADayOfTicksLeavesNothingBehind) {
    Now = At(10, 15, 30, Half);
    TTickwell* clock = Start();
    ASSERT_NE(clock, nullptr);
    const HWND hwnd = clock->HWindow;

    // Warm-up: every path once, so that lazily made things exist already.
    EXPECT_EQ(Tick(61), 61);
    MinimizeAndRestore(hwnd);
    ASSERT_TRUE(Config(ChoosingFace(IdDigital)));
    EXPECT_EQ(Tick(2), 2);
    ASSERT_TRUE(Config(ChoosingFace(IdAnalog)));
    ASSERT_TRUE(Config(TDialogHand::Pressing(IDCANCEL)));
    EXPECT_EQ(Tick(2), 2);
    const TLiveCounts warm = LiveCounts();

    int hours = 0;
    bool digital = false;
    long ticks = 0;
    auto runHours = [&](int count) {
        for (int h = 0; h < count; ++h) {
            ticks += Tick(int(Hour / Second));
            ExpectShowsNow("after an hour of ticks");
            MinimizeAndRestore(hwnd);
            digital = !digital;
            ASSERT_TRUE(Config(ChoosingFace(digital ? IdDigital : IdAnalog)));
            ASSERT_TRUE(Config(TDialogHand::Pressing(IDCANCEL)));
            ++hours;
        }
    };

    // 10:15 to 12:59:55, then through 13:00, where "12" becomes "1".
    runHours(2);
    Now = At(12, 59, 55, Half);
    EXPECT_EQ(Tick(10), 10);
    ExpectShowsNow("after 12:59:59");
    // On to midnight.
    runHours(10);
    Now = At(23, 59, 55, Half);
    EXPECT_EQ(Tick(10), 10);
    ExpectShowsNow("after 23:59:59");
    // Set back an hour: the timer notices, waits for the next boundary of
    // the new time (the second of the change may pass without a tick) and
    // goes on once a second.
    Now -= Hour;
    EXPECT_GE(Tick(5), 4);
    ExpectShowsNow("after the clock was set back");
    // And a whole day forward.
    Now += Day;
    EXPECT_EQ(Tick(5), 5);
    ExpectShowsNow("after a jump of a day");
    runHours(12);
    EXPECT_GE(ticks, 24L * 3600);

    EXPECT_TRUE(IsWindow(hwnd));
    ExpectLevel(warm, LiveCounts(), "after a simulated day");
    RecordProperty("SimulatedHours", hours);
    Close();
}

// The dialog opened and closed a thousand times, "Ok" with the other face
// and "Cancel" in turn, the clock ticking in between.
TEST_F(LongRun, AThousandDialogsLeaveNothingBehind) {
    TTickwell* clock = Start();
    ASSERT_NE(clock, nullptr);
    const HWND hwnd = clock->HWindow;
    auto open = [&](int i) {
        const bool ok = i % 2 == 0;
        const int face = (i / 2) % 2 == 0 ? IdDigital : IdAnalog;
        return Config(ok ? ChoosingFace(face) : TDialogHand::Pressing(IDCANCEL));
    };
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(open(i));
        Tick(1);
    }
    const TLiveCounts warm = LiveCounts();
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(open(i)) << "dialog " << i;
        EXPECT_EQ(Tick(1), 1);
    }
    EXPECT_TRUE(IsWindow(hwnd));
    ExpectShowsNow("after 1000 dialogs");
    ExpectLevel(warm, LiveCounts(), "after 1000 dialogs");
    Close();
}

} // namespace
} // namespace reliability

// The tick: what WM_TIMER sends to the window, in which order, and with
// which state in place when each send arrives.
#include <ostream>
#include <vector>

#include "clockfixture.h"
#include "win/gdi/gdistats.h"

namespace clocktest {
namespace {

struct Send {
    UINT Message;
    short ChangedChars;
    ClockTime Time;
    HFONT Font;
    int LiveFonts;
    bool Invalid; // the update region was not empty when the send arrived
};

// The clock with its two paint responses watched.
class TWatchedClock : public TTickwell {
public:
    using TTickwell::TTickwell;
    std::vector<Send> Sends;

    void Record(RTMessage msg) {
        RECT update;
        const bool invalid = GetUpdateRect(HWindow, &update, FALSE) != FALSE;
        Sends.push_back({msg.Message, ChangedChars, CurrentTime, NumbersFont,
                         win::gdi::LiveObjects().Fonts, invalid});
    }
    void WatchPaint(RTMessage msg) {
        Record(msg);
        TTickwell::WMPaint(msg);
    }
    void WatchTick(RTMessage msg) {
        Record(msg);
        TTickwell::WMClockTick(msg);
    }

    DECLARE_RESPONSE_TABLE(TWatchedClock);
};

// clang-format off
DEFINE_RESPONSE_TABLE(TWatchedClock, TTickwell,
    RESPONSE(WM_PAINT, &TWatchedClock::WatchPaint),
    RESPONSE(WM_CLOCKTICK, &TWatchedClock::WatchTick));
// clang-format on

struct TickCase {
    const char* Name;
    ClockTime Shown;
    std::int64_t Sampled;
    short ShowSeconds;
    std::vector<UINT> Sends; // in order
    short ChangedChars;      // what the WM_CLOCKTICK send sees
    friend void PrintTo(const TickCase& c, std::ostream* os) { *os << c.Name; }
};

class TickSends : public ClockTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickSends, SendsWhatChangedInOrder) {
    const TickCase& c = GetParam();
    NotFirstStart();
    SetClockKey("Type", "2"); // the digital face is the one with a font to drop
    auto* clock = MakeClock<TWatchedClock>();
    ASSERT_NE(clock, nullptr);
    ClockSettings.ShowSeconds = c.ShowSeconds;
    NumbersFont =
        CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helvetica");
    const HFONT oldFont = NumbersFont;
    const int fontsBefore = win::gdi::LiveObjects().Fonts;
    CurrentTime = c.Shown;
    Now = c.Sampled;
    clock->Sends.clear();
    clock->ChangedChars = 99;
    ValidateRect(clock->HWindow, nullptr); // set-up's own invalidations are not the tick's

    SendMessage(clock->HWindow, WM_TIMER, TickTimer, 0);

    std::vector<UINT> sent;
    for (const Send& s : clock->Sends)
        sent.push_back(s.Message);
    ASSERT_EQ(sent, c.Sends);
    if (c.Sends.empty()) {
        EXPECT_EQ(clock->ChangedChars, 99);
        EXPECT_EQ(NumbersFont, oldFont);
        EXPECT_EQ(CurrentTime.Hour, c.Shown.Hour);
        EXPECT_EQ(CurrentTime.Minute, c.Shown.Minute);
        RECT update;
        EXPECT_FALSE(GetUpdateRect(clock->HWindow, &update, FALSE));
        return;
    }
    // Every send sees the whole new sample, hundredths included, and an
    // update region that the send's paint then empties.
    ClockTime sample;
    GetTimeOfDay(&sample.Hour, &sample.Minute, &sample.Second, &sample.Hundredths);
    for (const Send& s : clock->Sends) {
        EXPECT_TRUE(SameTime(s.Time, sample)) << s.Message;
        EXPECT_TRUE(s.Invalid) << s.Message;
    }
    const Send& tick = clock->Sends.back();
    EXPECT_EQ(tick.ChangedChars, c.ChangedChars);
    if (c.Sends.front() == WM_PAINT) {
        const Send& paint = clock->Sends.front();
        EXPECT_EQ(paint.ChangedChars, -1);
        EXPECT_EQ(paint.Font, nullptr);
        EXPECT_EQ(paint.LiveFonts, fontsBefore - 1); // the old font deleted, not leaked
    } else {
        EXPECT_EQ(tick.Font, oldFont); // a partial change keeps the fitted font
    }
    RECT update;
    EXPECT_FALSE(GetUpdateRect(clock->HWindow, &update, FALSE));
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, TickSends,
    ::testing::Values(
        TickCase{"SameSecond", TimeOf(10, 15, 30), At(10, 15, 30, 75), 1, {}, 0},
        TickCase{"SecondUnits", TimeOf(10, 0, 10), At(10, 0, 11, 3), 1, {WM_CLOCKTICK}, 1},
        TickCase{"SecondTens", TimeOf(10, 0, 9), At(10, 0, 10), 1, {WM_CLOCKTICK}, 2},
        TickCase{"MinuteUnits", TimeOf(10, 15, 59), At(10, 16, 0), 1, {WM_CLOCKTICK}, 4},
        TickCase{"MinuteTens", TimeOf(10, 9, 59), At(10, 10, 0), 1, {WM_CLOCKTICK}, 5},
        TickCase{"HourSameLength", TimeOf(10, 59, 59), At(11, 0, 0), 1, {WM_CLOCKTICK}, 7},
        TickCase{
            "HourGainsDigit", TimeOf(9, 59, 59), At(10, 0, 0), 1, {WM_PAINT, WM_CLOCKTICK}, -1},
        TickCase{"HourLosesDigit",
                 TimeOf(12, 59, 59),
                 At(13, 0, 0, 50),
                 1,
                 {WM_PAINT, WM_CLOCKTICK},
                 -1},
        TickCase{"SetBack", TimeOf(10, 0, 5), At(9, 59, 0), 1, {WM_PAINT, WM_CLOCKTICK}, -1},
        TickCase{"HiddenSecondsSameMinute", TimeOf(10, 15, 0), At(10, 15, 59), 0, {}, 0},
        TickCase{
            "HiddenSecondsNextMinute", TimeOf(10, 15, 59), At(10, 16, 0), 0, {WM_CLOCKTICK}, 4}),
    [](const auto& info) { return std::string(info.param.Name); });

// With seconds hidden the second still advances in the shown time, so the
// minute change that follows is a plain one.
TEST_F(ClockTest, HiddenSecondsStillCarryTheSecond) {
    NotFirstStart();
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    ClockSettings.ShowSeconds = 0;
    CurrentTime = TimeOf(10, 15, 0);
    Now = At(10, 15, 42);
    SendMessage(clock->HWindow, WM_TIMER, TickTimer, 0);
    EXPECT_EQ(CurrentTime.Second, 42);
    EXPECT_EQ(CurrentTime.Minute, 15);
}

} // namespace
} // namespace clocktest

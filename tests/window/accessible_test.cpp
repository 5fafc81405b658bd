// A screen reader reads the clock window by its title and then the time
// its face shows, to the minute and with AM or PM, so that the time is
// there on request and is not announced every second.
#include <string>

#include "clockfixture.h"
#include "win/toolkit/accessible.h"

namespace clocktest {
namespace {

// The description follows what is painted, in hours and minutes whether
// or not the face shows seconds; the name stays the window's title.
TEST_F(ClockTest, EachPaintDescribesTheWindowByTheMinuteItShows) {
    NotFirstStart();
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    struct Step {
        BOOL ShowSeconds;
        std::int64_t Now;
        UINT Message; // WM_TIMER: a tick; WM_PAINT: a repaint after a change of settings
        const char* Description;
    };
    const Step steps[] = {
        {1, At(10, 15, 30), WM_TIMER, "10:15 AM"},
        {1, At(10, 15, 31), WM_TIMER, "10:15 AM"}, // a second later: nothing new to say
        {0, At(10, 15, 31), WM_PAINT, "10:15 AM"}, // seconds hidden
        {0, At(10, 16, 0), WM_TIMER, "10:16 AM"},
        {0, At(13, 5, 0), WM_TIMER, "1:05 PM"}, // twelve-hour text, with the half of the day
        {1, At(13, 5, 0), WM_PAINT, "1:05 PM"},
        {1, At(0, 0, 7), WM_TIMER, "12:00 AM"},
    };
    for (const Step& step : steps) {
        ClockSettings.ShowSeconds = step.ShowSeconds;
        Now = step.Now;
        SendMessage(clock->HWindow, step.Message, step.Message == WM_TIMER ? TickTimer : 0, 0);
        EXPECT_EQ(win::toolkit::AccessibleDescriptionForTest(clock->HWindow), step.Description);
        EXPECT_EQ(win::toolkit::AccessibleNameForTest(clock->HWindow), "Tikwel");
    }
}

} // namespace
} // namespace clocktest

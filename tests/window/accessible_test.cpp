// The clock window's accessible name is the time its face shows, so that a
// screen reader reads the time.
#include <string>

#include "clockfixture.h"
#include "win/toolkit/accessible.h"

namespace clocktest {
namespace {

// The name follows what is painted: every tick that changes the face, and
// the repaint after the settings change (seconds hidden or shown again).
TEST_F(ClockTest, EachPaintNamesTheWindowByTheTimeItShows) {
    NotFirstStart();
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    struct Step {
        BOOL ShowSeconds;
        std::int64_t Now;
        UINT Message; // WM_TIMER: a tick; WM_PAINT: a repaint after a change of settings
        const char* Name;
    };
    const Step steps[] = {
        {1, At(10, 15, 30), WM_TIMER, "10:15:30"},
        {1, At(10, 15, 31), WM_TIMER, "10:15:31"},
        {0, At(10, 15, 31), WM_PAINT, "10:15"}, // seconds hidden
        {0, At(10, 15, 59), WM_TIMER, "10:15"}, // nothing visible changed
        {0, At(13, 5, 0), WM_TIMER, "1:05"},    // twelve-hour text
        {1, At(13, 5, 0), WM_PAINT, "1:05:00"},
        {1, At(0, 0, 7), WM_TIMER, "12:00:07"},
    };
    for (const Step& step : steps) {
        ClockSettings.ShowSeconds = step.ShowSeconds;
        Now = step.Now;
        SendMessage(clock->HWindow, step.Message, step.Message == WM_TIMER ? TickTimer : 0, 0);
        EXPECT_EQ(win::qt::AccessibleNameForTest(clock->HWindow), step.Name);
    }
}

} // namespace
} // namespace clocktest

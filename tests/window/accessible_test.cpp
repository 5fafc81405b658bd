// The clock window's accessible name is the time its face shows, so that a
// screen reader reads the time.
#include <string>

#include "clockfixture.h"
#include "win/qt/accessible.h"

namespace clocktest {
namespace {

TEST_F(ClockTest, EachTickNamesTheWindowByTheTimeItShows) {
    NotFirstStart();
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    struct Step {
        BOOL ShowSeconds;
        std::int64_t Now;
        const char* Name;
    };
    const Step steps[] = {
        {1, At(10, 15, 30), "10:15:30"}, {1, At(10, 15, 31), "10:15:31"},
        {0, At(10, 15, 59), "10:15"}, // seconds hidden
        {0, At(13, 5, 0), "1:05"},    // twelve-hour text
        {1, At(0, 0, 7), "12:00:07"},
    };
    for (const Step& step : steps) {
        ClockSettings.ShowSeconds = step.ShowSeconds;
        Now = step.Now;
        SendMessage(clock->HWindow, WM_TIMER, TickTimer, 0);
        EXPECT_EQ(win::qt::AccessibleNameForTest(clock->HWindow), step.Name);
    }
}

} // namespace
} // namespace clocktest

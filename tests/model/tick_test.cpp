/*
 * Checks how a tick is classified from the time shown and the time sampled: nothing to redraw, a
 * run of characters at the end of the text, or the whole text. One table drives the test, and each
 * row also checks what the call does to the time passed in as current.
 */
#include <gtest/gtest.h>

#include "helpers/clocktimes.h"
#include "model/tick.h"

namespace {

using clocktest::TimeOf;

// One step from the time shown to the time sampled, with the outcome expected of it.
struct Case {
    const char* Name;
    ClockTime From, To;
    BOOL ShowSeconds;
    TickChange Change;
    // Counted from the end of the text, from the first character that differs; -1 goes with both
    // None and Full.
    short Chars;
};

TEST(ClassifyTick, DecidesHowMuchOfTheTextChanged) {
    constexpr TickChange None = TickChange::None, Partial = TickChange::Partial,
                         Full = TickChange::Full;
    // The counts follow the 12-hour text: 10:09:59 to 10:10:00 shares "10:", so the last 5
    // characters change. A change in the hour's digit count moves the text and is Full, as in 9 to
    // 10 or 12 to 1. With seconds hidden, the count still includes the three places of the
    // seconds, so 10:15 to 10:16 gives 4.
    const Case cases[] = {
        {"same second", TimeOf(10, 0, 9, 10), TimeOf(10, 0, 9, 95), TRUE, None, -1},
        {"second's units", TimeOf(10, 0, 10), TimeOf(10, 0, 11), TRUE, Partial, 1},
        {"second's tens", TimeOf(10, 0, 9), TimeOf(10, 0, 10), TRUE, Partial, 2},
        {"minute's tens", TimeOf(10, 9, 59), TimeOf(10, 10, 0), TRUE, Partial, 5},
        {"minute's units", TimeOf(10, 10, 59), TimeOf(10, 11, 0), TRUE, Partial, 4},
        {"10 to 11 keeps the first digit", TimeOf(10, 59, 59), TimeOf(11, 0, 0), TRUE, Partial, 7},
        {"23 to 0 is 11 to 12", TimeOf(23, 59, 59), TimeOf(0, 0, 0), TRUE, Partial, 7},
        {"19 to 20 is 7 to 8", TimeOf(19, 59, 59), TimeOf(20, 0, 0), TRUE, Partial, 7},
        {"9 to 10 gains a digit", TimeOf(9, 59, 59), TimeOf(10, 0, 0), TRUE, Full, -1},
        {"21 to 22 gains a digit", TimeOf(21, 59, 59), TimeOf(22, 0, 0), TRUE, Full, -1},
        {"12 to 13 loses a digit", TimeOf(12, 59, 59), TimeOf(13, 0, 0), TRUE, Full, -1},
        {"0 to 1 loses a digit", TimeOf(0, 59, 59), TimeOf(1, 0, 0), TRUE, Full, -1},
        {"late: several seconds", TimeOf(10, 0, 1), TimeOf(10, 0, 7), TRUE, Partial, 1},
        {"late: across ten seconds", TimeOf(10, 0, 1), TimeOf(10, 0, 17), TRUE, Partial, 2},
        {"late: minutes, same tens", TimeOf(10, 1, 1), TimeOf(10, 3, 1), TRUE, Partial, 4},
        {"late: minutes, other tens", TimeOf(10, 5, 0), TimeOf(10, 25, 10), TRUE, Partial, 5},
        {"late: an hour", TimeOf(10, 0, 0), TimeOf(11, 30, 0), TRUE, Partial, 7},
        {"set back across the tens of the hour", TimeOf(10, 0, 5), TimeOf(9, 59, 0), TRUE, Full, -1},
        {"set back within the minute", TimeOf(10, 0, 25), TimeOf(10, 0, 12), TRUE, Partial, 2},
        {"first tick from 0:00:00 to 10:15:59", TimeOf(0, 0, 0), TimeOf(10, 15, 59), TRUE, Partial, 7},
        {"first tick from 0:00:00 to 9:15:59", TimeOf(0, 0, 0), TimeOf(9, 15, 59), TRUE, Full, -1},
        {"seconds hidden: a second alone", TimeOf(10, 15, 0), TimeOf(10, 15, 59), FALSE, None, -1},
        {"seconds hidden: the minute", TimeOf(10, 15, 59), TimeOf(10, 16, 0), FALSE, Partial, 4},
        {"seconds hidden: stale second", TimeOf(10, 15, 3), TimeOf(10, 16, 40), FALSE, Partial, 4},
        {"seconds hidden: minute's tens", TimeOf(10, 19, 30), TimeOf(10, 20, 31), FALSE, Partial, 5},
    };
    for (const Case& c : cases) {
        // The call may change its first argument, so it works on a copy and c.From stays intact
        // for the checks below.
        ClockTime current = c.From;
        TickOutcome outcome = ClassifyTick(current, c.To, c.ShowSeconds);
        EXPECT_EQ(outcome.Change, c.Change) << c.Name;
        EXPECT_EQ(outcome.ChangedChars, c.Chars) << c.Name;
        // The sample is the caller's to store; only a hidden second is copied.
        EXPECT_EQ(current.Hour, c.From.Hour) << c.Name;
        EXPECT_EQ(current.Minute, c.From.Minute) << c.Name;
        // From 10:15:00 to 10:15:59 with seconds hidden, the outcome is None, yet current ends up
        // with second 59.
        EXPECT_EQ(current.Second, c.ShowSeconds ? c.From.Second : c.To.Second) << c.Name;
    }
}

} // namespace

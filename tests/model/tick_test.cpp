/*
 * Tests ClassifyTick, which compares the time on display with a new sample and tells how much of
 * the text has changed. Partial comes with a number of characters, counted from the right end of
 * h:mm:ss; Full means that the text changes length, None that it stays the same. Late and backward
 * steps are covered too, so ticks need not be one second apart.
 */
#include <gtest/gtest.h>

#include "model/tick.h"

namespace {

// Hundredths are 0 unless given; the first case alone sets them, to show that 10 and 95 hundredths
// of the same second give None.
ClockTime At(int hour, int minute, int second, int hundredths = 0) {
    ClockTime t;
    t.Hour = BYTE(hour);
    t.Minute = BYTE(minute);
    t.Second = BYTE(second);
    t.Hundredths = BYTE(hundredths);
    return t;
}

// Chars is -1 in each case that is not Partial.
struct Case {
    const char* Name;
    ClockTime From, To;
    BOOL ShowSeconds;
    TickChange Change;
    short Chars;
};

// From 10:10:59 to 10:11:00 the last four characters, 1:00, change. With seconds hidden the text
// is only 10:16, yet a new minute still counts 4, as if the seconds were there.
TEST(ClassifyTick, DecidesHowMuchOfTheTextChanged) {
    constexpr TickChange None = TickChange::None, Partial = TickChange::Partial,
                         Full = TickChange::Full;
    const Case cases[] = {
        {"same second", At(10, 0, 9, 10), At(10, 0, 9, 95), TRUE, None, -1},
        {"second's units", At(10, 0, 10), At(10, 0, 11), TRUE, Partial, 1},
        {"second's tens", At(10, 0, 9), At(10, 0, 10), TRUE, Partial, 2},
        {"minute's tens", At(10, 9, 59), At(10, 10, 0), TRUE, Partial, 5},
        {"minute's units", At(10, 10, 59), At(10, 11, 0), TRUE, Partial, 4},
        {"10 to 11 keeps the first digit", At(10, 59, 59), At(11, 0, 0), TRUE, Partial, 7},
        {"23 to 0 is 11 to 12", At(23, 59, 59), At(0, 0, 0), TRUE, Partial, 7},
        {"19 to 20 is 7 to 8", At(19, 59, 59), At(20, 0, 0), TRUE, Partial, 7},
        {"9 to 10 gains a digit", At(9, 59, 59), At(10, 0, 0), TRUE, Full, -1},
        {"21 to 22 gains a digit", At(21, 59, 59), At(22, 0, 0), TRUE, Full, -1},
        {"12 to 13 loses a digit", At(12, 59, 59), At(13, 0, 0), TRUE, Full, -1},
        {"0 to 1 loses a digit", At(0, 59, 59), At(1, 0, 0), TRUE, Full, -1},
        {"late: several seconds", At(10, 0, 1), At(10, 0, 7), TRUE, Partial, 1},
        {"late: across ten seconds", At(10, 0, 1), At(10, 0, 17), TRUE, Partial, 2},
        {"late: minutes, same tens", At(10, 1, 1), At(10, 3, 1), TRUE, Partial, 4},
        {"late: minutes, other tens", At(10, 5, 0), At(10, 25, 10), TRUE, Partial, 5},
        {"late: an hour", At(10, 0, 0), At(11, 30, 0), TRUE, Partial, 7},
        {"set back across the tens of the hour", At(10, 0, 5), At(9, 59, 0), TRUE, Full, -1},
        {"set back within the minute", At(10, 0, 25), At(10, 0, 12), TRUE, Partial, 2},
        {"first tick from 0:00:00 to 10:15:59", At(0, 0, 0), At(10, 15, 59), TRUE, Partial, 7},
        {"first tick from 0:00:00 to 9:15:59", At(0, 0, 0), At(9, 15, 59), TRUE, Full, -1},
        {"seconds hidden: a second alone", At(10, 15, 0), At(10, 15, 59), FALSE, None, -1},
        {"seconds hidden: the minute", At(10, 15, 59), At(10, 16, 0), FALSE, Partial, 4},
        {"seconds hidden: stale second", At(10, 15, 3), At(10, 16, 40), FALSE, Partial, 4},
        {"seconds hidden: minute's tens", At(10, 19, 30), At(10, 20, 31), FALSE, Partial, 5},
    };
    for (const Case& c : cases) {
        // ClassifyTick can write to its first argument, so it gets a copy and From stays for
        // comparison.
        ClockTime current = c.From;
        TickOutcome outcome = ClassifyTick(current, c.To, c.ShowSeconds);
        EXPECT_EQ(outcome.Change, c.Change) << c.Name;
        EXPECT_EQ(outcome.ChangedChars, c.Chars) << c.Name;
        // The sample is the caller's to store; only a hidden second is copied.
        EXPECT_EQ(current.Hour, c.From.Hour) << c.Name;
        EXPECT_EQ(current.Minute, c.From.Minute) << c.Name;
        // This holds for None as well: from 10:15:00 to 10:15:59 with seconds hidden, Second still
        // becomes 59.
        EXPECT_EQ(current.Second, c.ShowSeconds ? c.From.Second : c.To.Second) << c.Name;
    }
}

} // namespace

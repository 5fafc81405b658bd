/*
 * Checks the 12-hour and spoken texts of a time of day, and the sampling of the local time. Both
 * formatting tests run a table of times through a buffer filled with '#' and compare the text and
 * the returned length. The sampling test installs a fixed time source and clears it again before
 * its checks.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "model/clocktime.h"
#include "win/kernel/timesource.h"

namespace {

TEST(FormatClockTime, WritesTwelveHourText) {
    struct Case {
        int Hour, Minute, Second;
        BOOL WithSeconds;
        const char* Text;
    };
    // Hours 0 and 12 both read 12, and 13 reads 1; the hour gets no leading zero, while minutes
    // and seconds do.
    const Case cases[] = {
        {0, 5, 9, TRUE, "12:05:09"},    {12, 0, 0, TRUE, "12:00:00"}, {13, 0, 0, TRUE, "1:00:00"},
        {23, 59, 0, FALSE, "11:59"},    {9, 7, 3, TRUE, "9:07:03"},   {10, 0, 0, TRUE, "10:00:00"},
        {23, 59, 59, TRUE, "11:59:59"}, {0, 0, 0, FALSE, "12:00"},    {11, 9, 0, FALSE, "11:09"},
        {1, 0, 0, FALSE, "1:00"},
    };
    for (const Case& c : cases) {
        ClockTime t;
        t.Hour = BYTE(c.Hour);
        t.Minute = BYTE(c.Minute);
        t.Second = BYTE(c.Second);
        // Hundredths must not round the text up: 23:59:59.99 still reads 11:59:59.
        t.Hundredths = 99;
        // The longest text, such as 12:05:09, takes eight characters plus the terminator.
        char buffer[9];
        std::memset(buffer, '#', sizeof buffer);
        int n = FormatClockTime(t, buffer, c.WithSeconds);
        EXPECT_STREQ(buffer, c.Text);
        EXPECT_EQ(n, int(std::strlen(c.Text)));
    }
}

TEST(FormatSpokenTime, SaysWhetherBeforeOrAfterNoon) {
    struct Case {
        int Hour, Minute;
        const char* Text;
    };
    // The hours where a 12-hour face is ambiguous, and the turns of noon
    // and midnight.
    const Case cases[] = {
        {0, 0, "12:00 AM"}, {0, 5, "12:05 AM"},  {11, 59, "11:59 AM"}, {12, 0, "12:00 PM"},
        {13, 41, "1:41 PM"}, {23, 59, "11:59 PM"}, {2, 41, "2:41 AM"},  {14, 41, "2:41 PM"},
    };
    for (const Case& c : cases) {
        ClockTime t;
        t.Hour = BYTE(c.Hour);
        t.Minute = BYTE(c.Minute);
        t.Second = 30;
        char buffer[12];
        std::memset(buffer, '#', sizeof buffer);
        const int n = FormatSpokenTime(t, buffer);
        EXPECT_STREQ(buffer, c.Text);
        EXPECT_EQ(n, int(std::strlen(c.Text)));
    }
}

TEST(SampleClockTime, ReadsTheLocalTimeOfDay) {
    // 10:15:59.87 on some day
    win::kernel::SetTimeSource([] { return std::int64_t(19000) * 86400000 + 36959870; });
    // 36959870 ms is 10 h (36000000), 15 min (900000), 59 s (59000) and 870 ms, hence 87
    // hundredths.
    ClockTime t = SampleClockTime();
    win::kernel::SetTimeSource({});
    EXPECT_EQ(t.Hour, 10);
    EXPECT_EQ(t.Minute, 15);
    EXPECT_EQ(t.Second, 59);
    EXPECT_EQ(t.Hundredths, 87);
}

} // namespace

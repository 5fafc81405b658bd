/*
 * Reads the time of day and formats it as twelve-hour text, optionally with seconds or a spoken
 * AM/PM suffix.
 */
#include "model/clocktime.h"

#include "win/kernel/kernel.h"

ClockTime CurrentTime;

ClockTime SampleClockTime() {
    ClockTime time;
    GetTimeOfDay(&time.Hour, &time.Minute, &time.Second, &time.Hundredths);
    return time;
}

int TwelveHour(int hour) {
    // Hour 0 gives 12, 12 stays 12, and 13 gives 1.
    return hour == 0 ? 12 : hour > 12 ? hour - 12 : hour;
}

int FormatSpokenTime(const ClockTime& time, LPSTR buffer) {
    const int n = FormatClockTime(time, buffer, FALSE);
    // Writing at n overwrites the first call's terminating null, so the suffix joins the time.
    return n + wsprintf(buffer + n, time.Hour < 12 ? " AM" : " PM");
}

int FormatClockTime(const ClockTime& time, LPSTR buffer, BOOL withSeconds) {
    const int hour = TwelveHour(time.Hour);
    if (withSeconds)
        return wsprintf(buffer, "%d:%02d:%02d", hour, int(time.Minute), int(time.Second));
    return wsprintf(buffer, "%d:%02d", hour, int(time.Minute));
}

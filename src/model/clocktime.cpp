#include "model/clocktime.h"

#include "win/kernel/kernel.h"

ClockTime CurrentTime;

ClockTime SampleClockTime() {
    ClockTime time;
    GetTimeOfDay(&time.Hour, &time.Minute, &time.Second, &time.Hundredths);
    return time;
}

int FormatClockTime(const ClockTime& time, LPSTR buffer, BOOL withSeconds) {
    // 12-hour form without AM or PM: 0 is 12, 13..23 are 1..11.
    int hour = time.Hour == 0 ? 12 : time.Hour > 12 ? time.Hour - 12 : time.Hour;
    if (withSeconds)
        return wsprintf(buffer, "%d:%02d:%02d", hour, int(time.Minute), int(time.Second));
    return wsprintf(buffer, "%d:%02d", hour, int(time.Minute));
}

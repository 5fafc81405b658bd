// The time the clock shows, and its digital text.
#pragma once

#include "win/types.h"

// Field order is the order the time-of-day service delivers them in.
struct ClockTime {
    BYTE Minute = 0;
    BYTE Hour = 0; // 0-23
    BYTE Hundredths = 0;
    BYTE Second = 0;
};

// What the face shows; all zero until the application samples it.
extern ClockTime CurrentTime;

// Reads the local time of day.
ClockTime SampleClockTime();

// The hour as the face shows it, without AM or PM: 0 is 12, 13..23 are 1..11.
int TwelveHour(int hour);

// The 12-hour text "h:mm:ss" or "h:mm" into buffer (at least 9 characters);
// returns the character count.
int FormatClockTime(const ClockTime& time, LPSTR buffer, BOOL withSeconds);

// The time as a screen reader reads it: the face's "h:mm" and whether it
// is before or after noon, which the face leaves to the eye ("2:41 PM").
// Buffer of at least 12 characters; returns the character count.
int FormatSpokenTime(const ClockTime& time, LPSTR buffer);

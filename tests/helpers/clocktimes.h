// A time of day as the model holds it, from its parts, for the tests'
// tables of times.
#pragma once

#include "model/clocktime.h"

namespace clocktest {

inline ClockTime TimeOf(int hour, int minute, int second, int hundredths = 0) {
    ClockTime t;
    t.Hour = BYTE(hour);
    t.Minute = BYTE(minute);
    t.Second = BYTE(second);
    t.Hundredths = BYTE(hundredths);
    return t;
}

} // namespace clocktest

// The time-of-day service and the tick count, on top of the time source.
#include <ctime>

#include "win/kernel/kernel.h"
#include "win/kernel/timesource.h"

void GetTimeOfDay(BYTE* hour, BYTE* minute, BYTE* second, BYTE* hundredths) {
    constexpr std::int64_t day = 86400000;
    std::int64_t ms = win::kernel::LocalMilliseconds() % day;
    if (ms < 0)
        ms += day; // before 1970 the remainder is negative
    if (hour != nullptr)
        *hour = BYTE(ms / 3600000);
    if (minute != nullptr)
        *minute = BYTE(ms / 60000 % 60);
    if (second != nullptr)
        *second = BYTE(ms / 1000 % 60);
    if (hundredths != nullptr)
        *hundredths = BYTE(ms % 1000 / 10);
}

DWORD GetTickCount() {
    // CLOCK_BOOTTIME goes on counting through a suspend, as Windows' count does.
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return DWORD(std::int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

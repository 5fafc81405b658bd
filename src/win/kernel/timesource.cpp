#include "win/kernel/timesource.h"

#include <ctime>
#include <mutex>

#include "win/kernel/standins.h"
#include "win/kernel/zonewatch.h"

namespace win::kernel {

namespace {

// The simulated clock, copied out so that it runs outside the lock: the
// kernel's time may be asked from any thread (check.h), while a test sets
// another source from the main one.
TimeSource SimulatedSource() {
    std::lock_guard lock(TimeSourceMutex);
    return TestTimeSource;
}

std::int64_t Milliseconds(const timespec& t) {
    return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

std::int64_t RealLocalMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // localtime_r never looks at the zone file again by itself.
    FollowZoneChanges();
    std::tm local{};
    ::localtime_r(&now.tv_sec, &local);
    // tm_gmtoff carries the zone's offset including daylight saving time.
    return Milliseconds(now) + std::int64_t(local.tm_gmtoff) * 1000;
}

} // namespace

std::int64_t LocalMilliseconds() {
    const TimeSource source = SimulatedSource();
    return source ? source() : RealLocalMilliseconds();
}

std::int64_t WallMilliseconds() {
    if (const TimeSource source = SimulatedSource())
        return source();
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return Milliseconds(now);
}

std::int64_t MonotonicMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return Milliseconds(now);
}

bool TimeIsSimulated() {
    std::lock_guard lock(TimeSourceMutex);
    return bool(TestTimeSource);
}

} // namespace win::kernel

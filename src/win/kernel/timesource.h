// The clock the layer reads. Tests and the benchmark replace it to run time
// at will; everything else sees the system's real local time.
#pragma once

#include <cstdint>
#include <functional>

namespace win::kernel {

// Local wall-clock time in milliseconds since the epoch (time zone applied,
// so that ms % 86400000 is the time of day).
using TimeSource = std::function<std::int64_t()>;

std::int64_t LocalMilliseconds();
// The wall clock without its zone: its seconds turn when local time's do
// (every zone is a whole number of seconds away), for keeping to the
// second without the zone's lookup. The simulated clock when one is set.
std::int64_t WallMilliseconds();
std::int64_t MonotonicMilliseconds();
// An empty function restores the real clock (the tests' library only).
void SetTimeSource(TimeSource source);
bool TimeIsSimulated();

} // namespace win::kernel

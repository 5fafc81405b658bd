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
std::int64_t MonotonicMilliseconds();
// An empty function restores the real clock.
void SetTimeSource(TimeSource source);
bool TimeIsSimulated();

} // namespace win::kernel

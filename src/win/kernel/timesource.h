// The clock the layer reads. Tests and the benchmark replace it to run time
// at will; everything else sees the system's real local time.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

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
// An empty function restores the real clock.
void SetTimeSource(TimeSource source);
bool TimeIsSimulated();

// The local time follows the system's zone through a watch on its file
// (zonewatch.cpp). A watch to wait on: `Urgent` descriptors report as
// urgent data (POLLPRI), the others as readable.
struct ZoneWatchDescriptor {
    int Fd;
    bool Urgent;
};
// The descriptors of the watch, for a loop that waits on them and calls
// ZoneWatchFired with it when it is ready; empty where no watch could be made
// (FollowZoneChanges then looks at the file each time). Once the loop
// waits on all of them (ZoneWatchedByLoop), FollowZoneChanges relies on
// ZoneWatchFired and looks at nothing itself.
std::vector<ZoneWatchDescriptor> ZoneWatchDescriptors();
void ZoneWatchedByLoop();
void ZoneWatchFired(int fd);

} // namespace win::kernel

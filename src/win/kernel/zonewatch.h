// Following the system's time zone while the clock runs. The C library
// reads the zone file once and keeps it; a zone changed later (the file
// that /etc/localtime or TZ names rewritten or re-linked, as timedatectl
// does, or another file mounted over it) would never show.
#pragma once

namespace win::kernel {

// Makes the C library read the zone again when its file changed since the
// last call. The file, the directories of the links that lead to it and
// the process's mounts are watched, so a call when nothing changed costs
// one poll of the watches, or nothing at all once a loop waits on them
// (ZoneWatchDescriptors, in timesource.h).
void FollowZoneChanges();

} // namespace win::kernel

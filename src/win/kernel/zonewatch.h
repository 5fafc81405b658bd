// Following the system's time zone while the clock runs. The C library
// reads the zone file once and keeps it; a zone changed later (the file
// that /etc/localtime or TZ names rewritten or re-linked, as timedatectl
// does, or another file mounted over it) would never show.
#pragma once

namespace win::kernel {

// Makes the C library read the zone again when its file changed since the
// last call. The file and the directories of the links that lead to it
// are watched (inotify), so a call when nothing changed costs one read of
// the watch that finds nothing; a file mounted over the zone's changes
// none of them, and is seen from the mount table, which is asked at most
// every two seconds.
void FollowZoneChanges();

} // namespace win::kernel

// Following the system's time zone while the clock runs. The C library
// reads the zone file once and keeps it; a zone changed later (the file
// that /etc/localtime or TZ names rewritten or re-linked, as timedatectl
// does) would never show.
#pragma once

namespace win::kernel {

// Makes the C library read the zone again when its file changed since the
// last call. Costs a stat call when nothing changed.
void FollowZoneChanges();

} // namespace win::kernel

// Read-only counts of what the window manager holds, so that a long run can
// show that nothing piles up.
#include "win/user/testing.h"

#include "win/user/windowrecord.h"

namespace win::user {

int LiveWindowsForTest() { return static_cast<int>(AllWindows().size()); }

} // namespace win::user

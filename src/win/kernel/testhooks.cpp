// The kernel's test hooks, in the tests' library only.
#include "win/kernel/profilenotice.h"

namespace win::kernel {

void ResetProfileNoticesForTest() {
    ForgetProfileNotices();
}

} // namespace win::kernel

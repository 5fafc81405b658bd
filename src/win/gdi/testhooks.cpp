// GDI's test hooks, in the tests' library only.
#include "win/gdi/tailcache.h"

namespace win::gdi {

TailCacheCounts TailCacheForTest() {
    return CountTails();
}
void ClearTailCacheForTest() {
    ForgetAllTails();
}

} // namespace win::gdi

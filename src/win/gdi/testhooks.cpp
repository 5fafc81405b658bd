// GDI's test hooks, in the tests' library only.
#include "win/gdi/tailcache.h"
#include "win/gdi/tailrecord.h"

namespace win::gdi {

TailCacheCounts CountTails() {
    const TailCache& c = TheTailCache();
    return {c.Parts.size(), c.Bytes, c.Hits, c.Misses};
}

// Each part through the cache's own drop, as any eviction goes.
void ForgetAllTails() {
    TailCache& c = TheTailCache();
    while (!c.Parts.empty())
        DropTail(c, c.Parts.size() - 1);
    c.Bytes = 0;
    c.Hits = c.Misses = 0;
}

TailCacheCounts TailCacheForTest() {
    return CountTails();
}
void ClearTailCacheForTest() {
    ForgetAllTails();
}

} // namespace win::gdi

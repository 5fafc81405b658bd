// The tail cache's own record: tailcache.cpp keeps it, the tests' library
// reads and empties it. Every part leaves through DropTail, which lets the
// part's pixels and its server's copy go with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win/gdi/tailcache.h"

namespace win::gdi {

struct TailPart {
    std::string Key;
    std::vector<int> Fonts;
    TailRef Tail;
    unsigned long LastUse = 0;
    // On the client or on the server, a part's pixels count alike: the
    // budget bounds both.
    std::size_t PixelBytes() const {
        return std::size_t(Tail.Width) * std::size_t(Tail.Height) * sizeof(std::uint32_t);
    }
    std::size_t Bytes() const { return PixelBytes() + Key.size(); }
};

struct TailCache {
    std::vector<TailPart> Parts;
    std::size_t Bytes = 0;
    unsigned long Uses = 0;
    long Hits = 0, Misses = 0;
    std::uint64_t LastId = 0;
    bool Large = false;
};

// Never destroyed: bitmaps may go after the statics. One thread.
TailCache& TheTailCache();
// The part at `i` no longer kept.
void DropTail(TailCache& c, std::size_t i);

} // namespace win::gdi

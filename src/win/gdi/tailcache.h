// Parts of memory bitmaps already composed, kept by what drew them: a
// digital clock's tick composes the whole face and reads back the tail of
// the text that changed, and after a minute every tail it reads is one it
// has composed before. Private to GDI, but for the toolkit's copies of the
// parts on its display server (x11push.cpp), which go with them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "win/gdi/pixelstorage.h"

namespace win::gdi {

// A part's pixels kept by the display server instead of the client (a
// pixmap: x11push.cpp), read back only on the rare read that needs them.
// It goes when the last reference to it does.
struct TailOnServer {
    virtual ~TailOnServer() = default;
    // The part's Width x Height pixels into `into`; false when the server
    // can no longer give them.
    virtual bool Read(std::vector<std::uint32_t>& into) const = 0;
};

// One kept part: `Width` x `Height` device pixels, rows one after the
// other, held by the client (`Pixels`) or by the server (`Server`). They
// stay as long as someone holds them, whether the cache still keeps the
// part or not; `Id` names the part while it is kept and is never given to
// another.
struct TailRef {
    std::uint64_t Id = 0;
    // Storage of its own (pixelstorage.h) past a size: a big part the
    // cache lets go to the server goes back to the system at once, where
    // the heap would keep it resident for the next allocation.
    std::shared_ptr<const PixelVector> Pixels;
    std::shared_ptr<const TailOnServer> Server;
    int Width = 0, Height = 0;
    explicit operator bool() const { return Pixels != nullptr || Server != nullptr; }
    // The pixels, read from the server if need be into `scratch`; null
    // when they cannot be had.
    const std::uint32_t* PixelsOf(std::vector<std::uint32_t>& scratch) const;
};

// The part kept under `key` of that size, counted as a hit; false (a miss)
// when none is.
bool LookUpTail(const std::string& key, int width, int height, TailRef& found);
// The same, copied to `to`, rows `stride` apart.
bool FindTail(const std::string& key, std::uint32_t* to, std::size_t stride, int width, int height);
// Keeps a part; `fonts`: the toolkit fonts its drawings used, which the
// part goes with (ForgetTailsWith). `kept`, where given, gets the part as
// kept (nothing when it is not: too big, no fonts).
void KeepTail(std::string key, const std::vector<int>& fonts, const std::uint32_t* from,
              std::size_t stride, int width, int height, TailRef* kept = nullptr);
// A font going away takes the parts drawn with it.
void ForgetTailsWith(int font);

// Where a part can go to the screen as the server's own copy (one copy
// request a tick instead of its pixels), a big part pays for its keep: the
// cache then keeps parts up to LargeTailBytes, within LargeTailsBytes in
// all, instead of the small bounds. Set by the toolkit. Large enough for
// the tail of a minute's change at a big window (1.6 MB at 1200x1000): a
// part not kept is copied onto the window the usual way, which first reads
// back from the server every tail placed where it lands.
constexpr std::size_t SmallTailBytes = std::size_t(32) << 10;
constexpr std::size_t SmallTailsBytes = std::size_t(2) << 20;
constexpr std::size_t LargeTailBytes = std::size_t(2) << 20;
constexpr std::size_t LargeTailsBytes = std::size_t(28) << 20;
void KeepLargeTails(bool large);
// The server keeps the part now: the cache lets its own pixels go. False
// when the part is no longer kept.
bool GiveTailToServer(std::uint64_t id, std::shared_ptr<const TailOnServer> copy);
// The part no longer kept (its server's copy is of no more use: the
// windows it went to are gone).
void ForgetTail(std::uint64_t id);

// What is kept, and taking it all away: for tests, in their library
// (testhooks.cpp).
struct TailCacheCounts {
    std::size_t Parts = 0;
    std::size_t Bytes = 0;
    long Hits = 0;
    long Misses = 0;
};
TailCacheCounts CountTails();
void ForgetAllTails();
// The same, as other tests name them.
TailCacheCounts TailCacheForTest();
void ClearTailCacheForTest();

} // namespace win::gdi

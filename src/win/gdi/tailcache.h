// Parts of memory bitmaps already composed, kept by what drew them: a
// digital clock's tick composes the whole face and reads back the tail of
// the text that changed, and after a minute every tail it reads is one it
// has composed before. Private to GDI.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace win::gdi {

// Copies the part kept under `key` (`width` x `height` device pixels) to
// `to`, rows `stride` apart; false when none is kept.
bool FindTail(const std::string& key, std::uint32_t* to, std::size_t stride, int width,
              int height);
// Keeps a part; `fonts`: the toolkit fonts its drawings used, which the
// part goes with (ForgetTailsWith).
void KeepTail(std::string key, const std::vector<int>& fonts, const std::uint32_t* from,
              std::size_t stride, int width, int height);
// A font going away takes the parts drawn with it.
void ForgetTailsWith(int font);

// What is kept, and taking it all away.
struct TailCacheCounts {
    std::size_t Parts = 0;
    std::size_t Bytes = 0;
    long Hits = 0;
    long Misses = 0;
};
TailCacheCounts CountTails();
void ForgetAllTails();

// The same for tests, in their library (testhooks.cpp).
TailCacheCounts TailCacheForTest();
void ClearTailCacheForTest();

} // namespace win::gdi

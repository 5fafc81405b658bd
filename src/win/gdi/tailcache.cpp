#include "win/gdi/tailcache.h"

#include <algorithm>
#include <cstring>

namespace win::gdi {
namespace {

// Bounds. A tail is worth keeping only if a minute of them fits: the
// seconds' tails come round once a minute, so a cache that holds fewer
// than that, least recently used first, drops each just before it is
// wanted again and only adds a copy and an allocation to every tick. Sixty
// tails of a small face (a digit some fifty pixels high: a few KB each)
// fit in a small budget; those of a face filling a big window (a digit a
// few hundred pixels square, hundreds of KB) would be tens of MB, more than
// the whole clock's memory, and are not kept.
constexpr std::size_t MostBytes = std::size_t(2) << 20;
constexpr std::size_t MostParts = 128;
constexpr std::size_t LargestPart = MostBytes / 64;

struct Part {
    std::string Key;
    std::vector<int> Fonts;
    int Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
    unsigned long LastUse = 0;
    std::size_t Bytes() const { return Pixels.size() * sizeof(std::uint32_t) + Key.size(); }
};

struct Cache {
    std::vector<Part> Parts;
    std::size_t Bytes = 0;
    unsigned long Uses = 0;
    long Hits = 0, Misses = 0;
};

// Never destroyed: bitmaps may go after the statics. One thread.
Cache& TheCache() {
    static auto* cache = new Cache;
    return *cache;
}

void Drop(Cache& c, std::size_t i) {
    c.Bytes -= c.Parts[i].Bytes();
    c.Parts[i] = std::move(c.Parts.back());
    c.Parts.pop_back();
}

} // namespace

bool FindTail(const std::string& key, std::uint32_t* to, std::size_t stride, int width,
              int height) {
    Cache& c = TheCache();
    for (Part& p : c.Parts) {
        if (p.Width != width || p.Height != height || p.Key != key)
            continue;
        const std::size_t row = std::size_t(width);
        for (int y = 0; y < height; ++y)
            std::memcpy(to + std::size_t(y) * stride, p.Pixels.data() + std::size_t(y) * row,
                        row * sizeof(std::uint32_t));
        p.LastUse = ++c.Uses;
        ++c.Hits;
        return true;
    }
    ++c.Misses;
    return false;
}

void KeepTail(std::string key, const std::vector<int>& fonts, const std::uint32_t* from,
              std::size_t stride, int width, int height) {
    // Only parts with text are kept, and they go with their fonts.
    if (width <= 0 || height <= 0 || fonts.empty())
        return;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (count * sizeof(std::uint32_t) > LargestPart)
        return;
    Cache& c = TheCache();
    Part part;
    part.Key = std::move(key);
    part.Fonts = fonts;
    part.Width = width;
    part.Height = height;
    part.Pixels.resize(count);
    for (int y = 0; y < height; ++y)
        std::memcpy(part.Pixels.data() + std::size_t(y) * std::size_t(width),
                    from + std::size_t(y) * stride, std::size_t(width) * sizeof(std::uint32_t));
    part.LastUse = ++c.Uses;
    while (!c.Parts.empty() &&
           (c.Parts.size() >= MostParts || c.Bytes + part.Bytes() > MostBytes)) {
        const auto oldest = std::min_element(
            c.Parts.begin(), c.Parts.end(),
            [](const Part& a, const Part& b) { return a.LastUse < b.LastUse; });
        Drop(c, std::size_t(oldest - c.Parts.begin()));
    }
    c.Bytes += part.Bytes();
    c.Parts.push_back(std::move(part));
}

void ForgetTailsWith(int font) {
    Cache& c = TheCache();
    for (std::size_t i = c.Parts.size(); i-- > 0;)
        if (std::find(c.Parts[i].Fonts.begin(), c.Parts[i].Fonts.end(), font) !=
            c.Parts[i].Fonts.end())
            Drop(c, i);
    if (c.Parts.empty())
        std::vector<Part>().swap(c.Parts);
}

TailCacheCounts CountTails() {
    const Cache& c = TheCache();
    return {c.Parts.size(), c.Bytes, c.Hits, c.Misses};
}

void ForgetAllTails() {
    Cache& c = TheCache();
    c.Parts.clear();
    c.Bytes = 0;
    c.Hits = c.Misses = 0;
}

} // namespace win::gdi

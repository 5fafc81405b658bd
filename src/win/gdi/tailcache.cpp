#include "win/gdi/tailcache.h"
#include "win/gdi/tailrecord.h"

#include <algorithm>
#include <cstring>

namespace win::gdi {
namespace {

// Bounds. A tail is worth keeping only if a minute of them fits: the
// seconds' tails come round once a minute, so a cache that holds fewer
// than that, least recently used first, drops each just before it is
// wanted again and only adds a copy and an allocation to every tick. Sixty
// tails of a small face (a digit some fifty pixels high: a few KB each)
// fit in a small budget. Those of a face filling a big window (a digit a
// few hundred pixels square, a hundred KB and more) are kept only where
// the server holds copies of them too (KeepLargeTails): a hit then sends
// one copy request and touches none of the part's pixels, where without
// them it would copy the whole part out of memory gone cold, which costs
// more than composing it again.
constexpr std::size_t MostParts = 128;

std::size_t MostBytes(const TailCache& c) {
    return c.Large ? LargeTailsBytes : SmallTailsBytes;
}

void DropOldestUntil(TailCache& c, std::size_t parts, std::size_t bytes) {
    while (!c.Parts.empty() && (c.Parts.size() > parts || c.Bytes > bytes)) {
        const auto oldest = std::min_element(
            c.Parts.begin(), c.Parts.end(),
            [](const TailPart& a, const TailPart& b) { return a.LastUse < b.LastUse; });
        DropTail(c, std::size_t(oldest - c.Parts.begin()));
    }
}

} // namespace

TailCache& TheTailCache() {
    static auto* cache = new TailCache;
    return *cache;
}

void DropTail(TailCache& c, std::size_t i) {
    c.Bytes -= c.Parts[i].Bytes();
    c.Parts[i] = std::move(c.Parts.back());
    c.Parts.pop_back();
}

const std::uint32_t* TailRef::PixelsOf(std::vector<std::uint32_t>& scratch) const {
    if (Pixels)
        return Pixels->data();
    if (Server && Server->Read(scratch) &&
        scratch.size() >= std::size_t(Width) * std::size_t(Height))
        return scratch.data();
    return nullptr;
}

bool LookUpTail(const std::string& key, int width, int height, TailRef& found) {
    TailCache& c = TheTailCache();
    for (TailPart& p : c.Parts) {
        if (p.Tail.Width != width || p.Tail.Height != height || p.Key != key)
            continue;
        p.LastUse = ++c.Uses;
        ++c.Hits;
        found = p.Tail;
        return true;
    }
    ++c.Misses;
    return false;
}

bool FindTail(const std::string& key, std::uint32_t* to, std::size_t stride, int width,
              int height) {
    TailRef tail;
    if (!LookUpTail(key, width, height, tail))
        return false;
    std::vector<std::uint32_t> scratch;
    const std::uint32_t* pixels = tail.PixelsOf(scratch);
    if (!pixels)
        return false;
    const std::size_t row = std::size_t(width);
    for (int y = 0; y < height; ++y)
        std::memcpy(to + std::size_t(y) * stride, pixels + std::size_t(y) * row,
                    row * sizeof(std::uint32_t));
    return true;
}

void KeepTail(std::string key, const std::vector<int>& fonts, const std::uint32_t* from,
              std::size_t stride, int width, int height, TailRef* kept) {
    // Only parts with text are kept, and they go with their fonts.
    if (width <= 0 || height <= 0 || fonts.empty())
        return;
    TailCache& c = TheTailCache();
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (count * sizeof(std::uint32_t) > (c.Large ? LargeTailBytes : SmallTailBytes))
        return;
    auto pixels = std::make_shared<PixelVector>(count);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels->data() + std::size_t(y) * std::size_t(width),
                    from + std::size_t(y) * stride, std::size_t(width) * sizeof(std::uint32_t));
    TailPart part;
    part.Key = std::move(key);
    part.Fonts = fonts;
    part.Tail = TailRef{++c.LastId, std::move(pixels), nullptr, width, height};
    part.LastUse = ++c.Uses;
    DropOldestUntil(c, MostParts - 1, MostBytes(c) - std::min(MostBytes(c), part.Bytes()));
    c.Bytes += part.Bytes();
    if (kept)
        *kept = part.Tail;
    c.Parts.push_back(std::move(part));
}

void ForgetTailsWith(int font) {
    TailCache& c = TheTailCache();
    for (std::size_t i = c.Parts.size(); i-- > 0;)
        if (std::find(c.Parts[i].Fonts.begin(), c.Parts[i].Fonts.end(), font) !=
            c.Parts[i].Fonts.end())
            DropTail(c, i);
    if (c.Parts.empty())
        std::vector<TailPart>().swap(c.Parts);
}

void KeepLargeTails(bool large) {
    TailCache& c = TheTailCache();
    c.Large = large;
    if (large)
        return;
    for (std::size_t i = c.Parts.size(); i-- > 0;)
        if (c.Parts[i].PixelBytes() > SmallTailBytes)
            DropTail(c, i);
    DropOldestUntil(c, MostParts, SmallTailsBytes);
}

bool GiveTailToServer(std::uint64_t id, std::shared_ptr<const TailOnServer> copy) {
    for (TailPart& p : TheTailCache().Parts)
        if (p.Tail.Id == id) {
            p.Tail.Server = std::move(copy);
            p.Tail.Pixels.reset();
            return true;
        }
    return false;
}

void ForgetTail(std::uint64_t id) {
    TailCache& c = TheTailCache();
    for (std::size_t i = 0; i < c.Parts.size(); ++i)
        if (c.Parts[i].Tail.Id == id) {
            DropTail(c, i);
            return;
        }
}

} // namespace win::gdi

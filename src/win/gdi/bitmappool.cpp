// Storage of deleted memory bitmaps, for the next bitmap of the same size.
// A digital clock makes a bitmap of its whole window for every tick and
// deletes it again; without this, each tick allocates and clears the whole
// window's pixels to read back a few digits.
#include "win/gdi/objects.h"

#include <algorithm>
#include <chrono>

namespace win::gdi {
namespace {

// One tick holds one or two bitmaps at once; more would only keep memory.
constexpr std::size_t PoolSize = 2;
// Storage not taken again within this long goes: a bitmap made for a whole
// paint (the analog dial's) would otherwise keep a window's worth of
// memory between paints that come an hour apart. A tick comes every second.
constexpr auto Unused = std::chrono::seconds(3);

using Clock = std::chrono::steady_clock;

struct Kept {
    std::unique_ptr<Surface> Pixels;
    Clock::time_point Since;
};

// Never destroyed: a bitmap deleted after the statics are gone still has a
// pool to go to. The layer runs on one thread.
std::vector<Kept>& Pool() {
    static auto* pool = new std::vector<Kept>;
    return *pool;
}

} // namespace

void TrimBitmapPool() {
    auto& pool = Pool();
    if (pool.empty())
        return;
    const Clock::time_point now = Clock::now();
    pool.erase(std::remove_if(pool.begin(), pool.end(),
                              [&](const Kept& k) { return now - k.Since > Unused; }),
               pool.end());
}

std::unique_ptr<Surface> ReusedBitmap(int width, int height, int scale) {
    TrimBitmapPool();
    auto& pool = Pool();
    for (auto it = pool.begin(); it != pool.end(); ++it)
        if (it->Pixels->Width() == width && it->Pixels->Height() == height &&
            it->Pixels->Scale() == scale) {
            std::unique_ptr<Surface> found = std::move(it->Pixels);
            pool.erase(it);
            return found;
        }
    return nullptr;
}

void KeepForReuse(std::unique_ptr<Surface> pixels) {
    if (!pixels || !pixels->DefersDrawing())
        return;
    // Its drawing is never read now; the next owner sees black.
    pixels->MarkStale();
    TrimBitmapPool();
    auto& pool = Pool();
    if (pool.size() >= PoolSize)
        pool.erase(pool.begin());
    pool.push_back(Kept{std::move(pixels), Clock::now()});
}

} // namespace win::gdi

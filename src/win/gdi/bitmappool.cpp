// Storage of deleted memory bitmaps, for the next bitmap of the same size.
// A digital clock makes a bitmap of its whole window for every tick and
// deletes it again; without this, each tick allocates and clears the whole
// window's pixels to read back a few digits.
#include "win/gdi/objects.h"

#include <algorithm>

namespace win::gdi {
namespace {

// One tick holds one or two bitmaps at once; more would only keep memory.
constexpr std::size_t PoolSize = 2;

// Never destroyed: a bitmap deleted after the statics are gone still has a
// pool to go to. The layer runs on one thread.
std::vector<std::unique_ptr<Surface>>& Pool() {
    static auto* pool = new std::vector<std::unique_ptr<Surface>>;
    return *pool;
}

} // namespace

std::unique_ptr<Surface> ReusedBitmap(int width, int height, int scale) {
    auto& pool = Pool();
    for (auto it = pool.begin(); it != pool.end(); ++it)
        if ((*it)->Width() == width && (*it)->Height() == height && (*it)->Scale() == scale) {
            std::unique_ptr<Surface> found = std::move(*it);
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
    auto& pool = Pool();
    if (pool.size() >= PoolSize)
        pool.erase(pool.begin());
    pool.push_back(std::move(pixels));
}

} // namespace win::gdi

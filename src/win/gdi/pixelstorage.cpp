#include "win/gdi/pixelstorage.h"

#include <cstdlib>
#include <sys/mman.h>

namespace win::gdi {
namespace {

// Below this a block comes from the heap, cleared by calloc. Above it, a
// mapping of its own: the heap would hand back memory freed earlier, which
// calloc has to clear by writing every page of it.
constexpr std::size_t MappedFrom = std::size_t(128) << 10;

} // namespace

void* TakeClearedPages(std::size_t bytes) {
    if (bytes == 0)
        bytes = 1;
    if (bytes < MappedFrom)
        return std::calloc(1, bytes);
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void GiveBackPages(void* block, std::size_t bytes) {
    if (!block)
        return;
    if (bytes == 0)
        bytes = 1;
    if (bytes < MappedFrom)
        std::free(block);
    else
        ::munmap(block, bytes);
}

} // namespace win::gdi

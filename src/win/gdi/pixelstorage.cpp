#include "win/gdi/pixelstorage.h"

#include <cstdlib>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define TICKWELL_PIXELS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TICKWELL_PIXELS_FROM_HEAP 1
#endif
#endif

namespace win::gdi {
namespace {

// Below this a block comes from the heap, cleared by calloc. Above it, a
// mapping of its own: the heap would hand back memory freed earlier, which
// calloc has to clear by writing every page of it.
#ifdef TICKWELL_PIXELS_FROM_HEAP
// Under AddressSanitizer every block comes from the heap, whose ends it
// guards: a drawing that strays past a picture's last row is caught.
constexpr std::size_t MappedFrom = ~std::size_t(0);
#else
constexpr std::size_t MappedFrom = std::size_t(128) << 10;
#endif
// A large page's size on x86-64 and most others; a smaller block cannot
// hold one.
constexpr std::size_t LargePagesFrom = std::size_t(2) << 20;

} // namespace

void* TakeClearedPages(std::size_t bytes) {
    if (bytes == 0)
        bytes = 1;
    if (bytes < MappedFrom)
        return std::calloc(1, bytes);
    if (bytes < LargePagesFrom) {
        void* block =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return block == MAP_FAILED ? nullptr : block;
    }
    // Large pages lie on multiples of their size: the block starts on one,
    // what was mapped before and after it goes back at once.
    const std::size_t reserved = bytes + LargePagesFrom;
    void* mapped =
        ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + LargePagesFrom - 1) & ~(LargePagesFrom - 1);
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t end = aligned + ((bytes + page - 1) & ~(page - 1));
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (start + reserved > end)
        ::munmap(reinterpret_cast<void*>(end), start + reserved - end);
    void* block = reinterpret_cast<void*>(aligned);
    ::madvise(block, bytes, MADV_HUGEPAGE); // advice: nothing is lost if refused
    return block;
}

void KeepPagesSmall(void* block, std::size_t bytes) {
    if (block && bytes >= LargePagesFrom)
        ::madvise(block, bytes, MADV_NOHUGEPAGE);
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

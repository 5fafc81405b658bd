// Storage for a surface's pixels. Pages fresh from the system come cleared
// and cost nothing until they are written: a new black picture needs no
// clearing, and the part of a bitmap that nothing draws on (a digital tick
// composes its face on a bitmap of the whole window and reads one band of
// it) never becomes resident.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace win::gdi {

// Cleared memory for `bytes`; null when there is none. Large blocks are
// mapped pages of their own, returned to the system when released, and
// the largest (a window's picture) in large pages where the system has
// them: a hand across a big window touches a row, and so a page, for every
// pixel of its length, and small pages cost as many page-table walks.
void* TakeClearedPages(std::size_t bytes);
void GiveBackPages(void* block, std::size_t bytes);
// Small pages for a block of which only a part is ever written (a
// bitmap a tick composes on and reads a band of): a large page would make
// two megabytes resident for every row of it that is drawn on.
void KeepPagesSmall(void* block, std::size_t bytes);

template <class T>
struct ClearedAllocator {
    using value_type = T;
    ClearedAllocator() = default;
    template <class U>
    ClearedAllocator(const ClearedAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        void* block = TakeClearedPages(n * sizeof(T));
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t n) noexcept { GiveBackPages(block, n * sizeof(T)); }

    // An element made without a value is left as the storage has it: zero
    // in storage just taken. A vector grown again inside capacity it once
    // used would keep old values there, so the pixels are only ever sized
    // once, when their vector is new.
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    friend bool operator==(const ClearedAllocator&, const ClearedAllocator&) { return true; }
};

using PixelVector = std::vector<std::uint32_t, ClearedAllocator<std::uint32_t>>;

} // namespace win::gdi

// Window handles encode a slot and the slot's generation, so that a handle
// kept after DestroyWindow never finds the window that reuses the slot.
#include "win/user/windowrecord.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "win/kernel/warn.h"

namespace win::user {
namespace {

struct Slot {
    // Empty while the slot is free. The generation outlives the record, which is how an old handle
    // is told from a new one.
    std::unique_ptr<WindowRecord> Record;
    std::uint32_t Generation = 0;
};

// Slot 0 is never used: its handles would collide with HWND_TOP/HWND_BOTTOM.
std::vector<Slot>& Slots() {
    static std::vector<Slot>* slots = new std::vector<Slot>(1); // left alone at exit
    return *slots;
}

std::vector<HWND>& Z() {
    static std::vector<HWND>* z = new std::vector<HWND>;
    return *z;
}

constexpr std::uint32_t SlotBits = 16;

// Slot 3 in generation 2 becomes 0x20003.
HWND Encode(std::size_t slot, std::uint32_t generation) {
    std::uintptr_t v = (std::uintptr_t(generation & 0x7FFF) << SlotBits) | slot;
    return reinterpret_cast<HWND>(v);
}

} // namespace

int WindowRecord::ClientWidth() const {
    if (Minimized())
        return IconSize;
    // A native width of 102 with a border leaves 100; a width of 1 would give -1, so it stops at
    // 0.
    return std::max(0, NativeWidth - 2 * Border());
}

int WindowRecord::ClientHeight() const {
    if (Minimized())
        return IconSize;
    return std::max(0, NativeHeight - 2 * Border());
}

WindowRecord* Find(HWND hwnd) {
    auto v = reinterpret_cast<std::uintptr_t>(hwnd);
    std::size_t slot = v & ((1u << SlotBits) - 1);
    std::uint32_t generation = std::uint32_t(v >> SlotBits);
    auto& slots = Slots();
    // Once slot 3 is reused, 0x20003 no longer matches its generation. Null decodes to slot 0 and
    // finds nothing.
    if (slot == 0 || slot >= slots.size() || !slots[slot].Record || (slots[slot].Generation & 0x7FFF) != generation)
        return nullptr;
    return slots[slot].Record.get();
}

WindowRecord* FindArgument(HWND hwnd, const char* call) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        win::kernel::WarnBadArgument(call, "HWND %p is no window", static_cast<void*>(hwnd));
    return w;
}

WindowRecord* NewRecord() {
    auto& slots = Slots();
    // The lowest free slot is taken first. Growing the vector moves the slots but not the records,
    // which are allocated separately, so WindowRecord pointers survive it.
    std::size_t slot = 1;
    while (slot < slots.size() && slots[slot].Record)
        ++slot;
    if (slot >= (1u << SlotBits))
        return nullptr;
    if (slot == slots.size())
        slots.emplace_back();
    Slot& s = slots[slot];
    s.Generation = (s.Generation + 1) & 0x7FFF;
    // Generation 0 is skipped on wrapping, since slot 1 would then encode to 1, the value of
    // HWND_BOTTOM.
    if (s.Generation == 0)
        s.Generation = 1;
    s.Record = std::make_unique<WindowRecord>();
    s.Record->Handle = Encode(slot, s.Generation);
    return s.Record.get();
}

void FreeRecord(HWND hwnd) {
    if (!Find(hwnd))
        return;
    // The handle leaves the z-order while it can still be found; pointers to the record dangle
    // after the reset.
    ZRemove(hwnd);
    Slots()[reinterpret_cast<std::uintptr_t>(hwnd) & ((1u << SlotBits) - 1)].Record.reset();
}

std::vector<HWND> AllWindows() {
    // A copy, so a caller can create or destroy windows while walking it, but must look up each
    // handle again.
    std::vector<HWND> all;
    for (const Slot& s : Slots())
        if (s.Record)
            all.push_back(s.Record->Handle);
    return all;
}

const std::vector<HWND>& ZOrder() { return Z(); }

void ZRemove(HWND hwnd) {
    auto& z = Z();
    z.erase(std::remove(z.begin(), z.end(), hwnd), z.end());
}

// Topmost windows form a band above the others; a window moves only
// within its own band.
void ZInsert(HWND hwnd, HWND after) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    // Taken out first, so the window is never listed twice and the iterators below are not
    // invalidated by the removal.
    ZRemove(hwnd);
    auto& z = Z();
    auto bandStart = z.begin();
    if (!w->TopMost)
        bandStart = std::find_if(z.begin(), z.end(), [](HWND h) { WindowRecord* r = Find(h); return r && !r->TopMost; });
    // The band ends at the first window of the other kind. With topmost A above B and C, the band
    // of an ordinary window starts at B and runs to the end.
    auto bandEnd = std::find_if(bandStart, z.end(), [&](HWND h) { WindowRecord* r = Find(h); return r && r->TopMost != w->TopMost; });
    if (after == HWND_BOTTOM) {
        z.insert(bandEnd, hwnd);
        return;
    }
    auto pos = std::find(bandStart, bandEnd, after);
    if (after != HWND_TOP && pos != bandEnd) {
        z.insert(pos + 1, hwnd);
        return;
    }
    // Reached for HWND_TOP, and also when `after` is not in this band: an ordinary window put
    // after topmost A lands just above B.
    z.insert(bandStart, hwnd);
}

void ZBringToTop(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->IsChild())
        return;
    HWND caption = w->IconCaption;
    ZInsert(hwnd, HWND_TOP);
    // The caption under an icon travels with its window.
    if (caption && Find(caption))
        ZInsert(caption, hwnd);
}

bool IsDescendant(HWND ancestor, HWND hwnd) {
    // The climb stops at a top-level window, whose Parent is its owner, so owned windows do not
    // count as descendants. Nor is a window its own descendant.
    for (WindowRecord* w = Find(hwnd); w && w->IsChild(); w = Find(w->Parent))
        if (w->Parent == ancestor)
            return true;
    return false;
}

void SetStyleBit(WindowRecord* w, DWORD bit, bool on) {
    if (on)
        w->Style |= bit;
    else
        w->Style &= ~bit;
}

POINT ClientOrigin(const WindowRecord* w) {
    POINT p{w->Outer.left + w->Margins.left + w->Border(), w->Outer.top + w->Margins.top + w->Border()};
    if (w->IsChild()) {
        // A child's rectangle is relative to its parent's client area, so the origins add up. A
        // top-level window at 100 with a left margin of 4 has its client at 104; a bordered child
        // at 10 inside it starts at 115.
        if (const WindowRecord* parent = Find(w->Parent)) {
            POINT o = ClientOrigin(parent);
            p.x += o.x;
            p.y += o.y;
        }
    }
    return p;
}

} // namespace win::user

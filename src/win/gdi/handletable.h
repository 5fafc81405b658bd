// Handle tables for GDI objects and device contexts. A handle is an encoded
// integer (kind, generation, slot), never a pointer: a deleted or reused slot
// bumps its generation, so a stale handle, or one of the wrong kind, is
// simply not found.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace win::gdi {

static_assert(sizeof(void*) == 8, "handles are encoded in 64 bits");

enum class Kind : unsigned { None = 0, Pen = 1, Brush = 2, Font = 3, Bitmap = 4, DC = 5 };

namespace handlebits {
constexpr int SlotBits = 24;
constexpr int GenerationBits = 28;
constexpr std::uint64_t SlotMask = (std::uint64_t(1) << SlotBits) - 1;
constexpr std::uint64_t GenerationMask = (std::uint64_t(1) << GenerationBits) - 1;
constexpr int KindShift = SlotBits + GenerationBits;
// Set in every handle, so that no handle is 0 and no small integer is one.
constexpr std::uint64_t Marker = std::uint64_t(0x5A) << (KindShift + 4);
} // namespace handlebits

inline Kind KindOf(const void* handle) {
    using namespace handlebits;
    auto v = reinterpret_cast<std::uint64_t>(handle);
    if ((v & (std::uint64_t(0xFF) << (KindShift + 4))) != Marker)
        return Kind::None;
    return static_cast<Kind>((v >> KindShift) & 0xF);
}

template <typename T, Kind K> class HandleTable {
public:
    void* Add(T value) {
        std::uint32_t slot;
        if (!Free_.empty()) {
            slot = Free_.back();
            Free_.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(Slots_.size());
            Slots_.emplace_back();
        }
        Slot& s = Slots_[slot];
        s.Value = std::move(value);
        s.Used = true;
        return Encode(slot, s.Generation);
    }

    T* Find(const void* handle) {
        using namespace handlebits;
        if (KindOf(handle) != K)
            return nullptr;
        auto v = reinterpret_cast<std::uint64_t>(handle);
        std::uint64_t slot = v & SlotMask;
        std::uint64_t generation = (v >> SlotBits) & GenerationMask;
        if (slot >= Slots_.size())
            return nullptr;
        Slot& s = Slots_[slot];
        if (!s.Used || s.Generation != generation)
            return nullptr;
        return &s.Value;
    }

    bool Remove(const void* handle) {
        if (!Find(handle))
            return false;
        auto slot = static_cast<std::uint32_t>(reinterpret_cast<std::uint64_t>(handle) &
                                               handlebits::SlotMask);
        Slot& s = Slots_[slot];
        s.Value = T{};
        s.Used = false;
        s.Generation = (s.Generation + 1) & handlebits::GenerationMask;
        Free_.push_back(slot);
        return true;
    }

    template <typename F> void ForEach(F&& f) {
        for (std::size_t i = 0; i < Slots_.size(); ++i)
            if (Slots_[i].Used)
                f(Encode(static_cast<std::uint32_t>(i), Slots_[i].Generation), Slots_[i].Value);
    }

private:
    struct Slot {
        T Value{};
        std::uint32_t Generation = 0;
        bool Used = false;
    };

    static void* Encode(std::uint32_t slot, std::uint32_t generation) {
        using namespace handlebits;
        std::uint64_t v = Marker | (std::uint64_t(K) << KindShift) |
                          (std::uint64_t(generation) << SlotBits) | slot;
        return reinterpret_cast<void*>(v);
    }

    std::vector<Slot> Slots_;
    std::vector<std::uint32_t> Free_;
};

} // namespace win::gdi

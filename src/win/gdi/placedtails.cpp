// Tails placed in a window's picture and written into its pixels only when
// they are read (surface.h).
#include "win/gdi/surface.h"

#include <algorithm>
#include <cstring>

namespace win::gdi {
namespace {

// A tick places one tail, a minute's change two or three; more than this
// many at once means nothing is pushing them, and the oldest go in.
constexpr std::size_t MostPlaced = 8;

bool Meets(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

void Surface::PlaceTail(const RECT& area, TailRef tail) {
    if (!tail || Scale_ != 1 || tail.Width != area.right - area.left ||
        tail.Height != area.bottom - area.top || !Inside(area, RECT{0, 0, Width_, Height_}))
        return;
    // Kept oldest first, each over those before it: one the new tail covers
    // is gone from the picture; one it overlaps stays under it (writing it
    // in now would read its pixels back from the server, every ten
    // seconds, when a tail of two digits gives way to one of one).
    std::erase_if(Placed_, [&](const Placed& p) { return Inside(p.Area, area); });
    if (Placed_.size() >= MostPlaced)
        WriteInUpTo(0);
    Placed_.push_back(Placed{area, std::move(tail), false});
}

bool Surface::HasUnshownTails() const {
    return std::any_of(Placed_.begin(), Placed_.end(), [](const Placed& p) { return !p.Shown; });
}

std::vector<RECT> Surface::UnshownTailAreas() const {
    std::vector<RECT> out;
    for (const Placed& p : Placed_)
        if (!p.Shown)
            out.push_back(p.Area);
    return out;
}

std::vector<Surface::PlacedTail> Surface::TakeUnshownTails() const {
    std::vector<PlacedTail> out;
    for (Placed& p : Placed_)
        if (!p.Shown) {
            out.push_back(PlacedTail{p.Area, p.Tail});
            p.Shown = true;
        }
    return out;
}

void Surface::HandTailToServer(std::uint64_t id,
                               const std::shared_ptr<const TailOnServer>& copy) const {
    if (!copy)
        return;
    for (Placed& p : Placed_)
        if (p.Shown && p.Tail.Id == id) {
            p.Tail.Server = copy;
            p.Tail.Pixels.reset();
        }
}

void Surface::ShowTailsAsPixels() {
    for (std::size_t i = Placed_.size(); i-- > 0;)
        if (!Placed_[i].Shown) {
            WriteInUpTo(i);
            return;
        }
}

void Surface::WriteInTails(const RECT* area) const {
    // The newest that meets it, and every one older: those under it first.
    for (std::size_t i = Placed_.size(); i-- > 0;)
        if (!area || Meets(Placed_[i].Area, *area)) {
            WriteInUpTo(i);
            return;
        }
}

void Surface::WriteInUpTo(std::size_t last) const {
    for (std::size_t i = 0; i <= last && i < Placed_.size(); ++i)
        WriteIn(Placed_[i]);
    Placed_.erase(Placed_.begin(),
                  Placed_.begin() + std::ptrdiff_t(std::min(last + 1, Placed_.size())));
}

void Surface::WriteIn(const Placed& placed) const {
    const RECT& a = placed.Area;
    const int width = a.right - a.left;
    const std::size_t rowBytes = std::size_t(width) * sizeof(std::uint32_t);
    std::vector<std::uint32_t> scratch;
    const std::uint32_t* from = placed.Tail.PixelsOf(scratch);
    // Pixels the server can no longer give (its connection gone with the
    // application): the picture keeps what it had there.
    if (!from)
        return;
    std::uint32_t* to = Pixels_.data() + std::size_t(a.top) * DeviceWidth() + a.left;
    for (int y = 0; y < a.bottom - a.top; ++y) {
        const std::uint32_t* s = from + std::size_t(y) * std::size_t(width);
        std::uint32_t* d = to + std::size_t(y) * DeviceWidth();
        if (placed.Shown) {
            std::memcpy(d, s, rowBytes);
            continue;
        }
        // Not on the screen yet: what differs is what the screen must get,
        // row by row, as BitBlt marks a copy onto a window.
        if (std::memcmp(d, s, rowBytes) == 0)
            continue;
        int first = 0, last = width;
        while (d[first] == s[first])
            ++first;
        while (d[last - 1] == s[last - 1])
            --last;
        std::memcpy(d + first, s + first, std::size_t(last - first) * sizeof(std::uint32_t));
        Damage_.Add(RECT{a.left + first, a.top + y, a.left + last, a.top + y + 1});
    }
}

} // namespace win::gdi

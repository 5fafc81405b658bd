// Drawing kept for later on surfaces that defer it (memory bitmaps): what
// is drawn where, and when it has to be done.
#include "win/gdi/surface.h"

#include <algorithm>

#include "win/gdi/objects.h"
#include "win/gdi/tailcache.h"

namespace win::gdi {
namespace {

// A list that is never read would grow for as long as a program draws;
// past this many calls it is drawn and starts again.
constexpr std::size_t MostPending = 256;

// Parts read in a round: a minute and a half of a clock's ticks, so that
// every round holds a minute's change.
constexpr int PartsARound = 90;

// The surfaces with drawing pending, so that a font going away can have
// the drawings that use it done first. The layer runs on one thread. Never
// destroyed: bitmaps still alive at exit go after every static.
std::vector<const Surface*>& WithPending() {
    static auto* surfaces = new std::vector<const Surface*>;
    return *surfaces;
}

long Area(const RECT& r) {
    return IsEmpty(r) ? 0 : long(r.right - r.left) * (r.bottom - r.top);
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

} // namespace

void Surface::Defer(Drawing draw, int font, RECT covers, Keyer key) {
    if (!Pending_)
        Pending_ = std::make_unique<PendingDrawing>();
    // Part of the picture already holds the list: a new call would have to
    // go onto it now and onto the rest later. Finish the picture instead.
    if (!IsEmpty(Pending_->Done) || Pending_->Drawings.size() >= MostPending)
        RealizeAll();
    if (Pending_->Drawings.empty())
        WithPending().push_back(this);
    Pending_->Drawings.push_back(std::move(draw));
    if (key)
        Pending_->Keys.push_back(std::move(key));
    else
        Pending_->Unkeyed = true;
    // Every drawing kept reads only the pixels it writes (a blend, an
    // XOR), so whatever those before a cover leave inside it, the cover
    // sets again: the old picture there is never seen.
    covers = IntersectRect(covers, RECT{0, 0, Width_, Height_});
    if (Area(covers) > Area(Pending_->Covered))
        Pending_->Covered = covers;
    if (font != 0 &&
        std::find(Pending_->Fonts.begin(), Pending_->Fonts.end(), font) == Pending_->Fonts.end())
        Pending_->Fonts.push_back(font);
}

void Surface::MarkStale() {
    Forget();
    Damage_.Clear();
    if (!Pending_)
        Pending_ = std::make_unique<PendingDrawing>();
    Stale_ = true;
    Blank_ = true;
}

bool Surface::ReadAsTail(const RECT& area, TailRef& tail) const {
    tail = TailRef{};
    Realize(area, &tail);
    return bool(tail);
}

void Surface::Realize(const RECT& area, TailRef* asTail) const {
    if (!Placed_.empty())
        WriteInTails(&area);
    if (!Due() || Pending_->Running)
        return;
    if (Pending_->Owed)
        PayOwed();
    RECT want = IntersectRect(area, RECT{0, 0, Width_, Height_});
    if (IsEmpty(want))
        return;
    RECT& done = Pending_->Done;
    if (IsEmpty(done)) {
        // Read in one part: the part alone is drawn, on storage of its own.
        if (Area(want) * 2 <= Area(RECT{0, 0, Width_, Height_})) {
            const std::size_t count =
                std::size_t(Area(want)) * std::size_t(Scale_) * std::size_t(Scale_);
            KeepPartStorage(count);
            BandArea_ = want;
            BandStride_ = (want.right - want.left) * Scale_;
        }
        // A part such as a tick's tail of digits comes back with the
        // same drawing inside it, around other digits: taken from the
        // cache, it costs a copy instead of a fill and three texts.
        std::string key;
        const bool keyed = Blank_ && KeyOf(want, key);
        const int w = (want.right - want.left) * Scale_, h = (want.bottom - want.top) * Scale_;
        if (asTail && keyed && LookUpTail(key, w, h, *asTail)) {
            // Read as a tail: its pixels are owed, written only if read.
            Pending_->Owed = *asTail;
            done = want;
            return;
        }
        if (!asTail && keyed && FindTail(key, PartBits(want), std::size_t(Stride()), w, h)) {
            done = want;
            return;
        }
        Replay(want);
        done = want;
        if (keyed) {
            // Read as a tail, the part just kept is the tail.
            KeepTail(std::move(key), Pending_->Fonts, PartBits(want), std::size_t(Stride()), w, h,
                     asTail);
        }
    } else if (!Inside(want, done)) {
        RealizeAll();
    }
}

void Surface::KeepPartStorage(std::size_t count) const {
    // Storage made again is pages fresh from the system, each cleared by
    // it as it is first written: a big window's digital clock made its
    // part again whenever its size went up or down (the tens of seconds,
    // the minute and the second after it), about ten page faults a tick.
    // So it grows when a part needs more, and gives back only what no part
    // of a whole round after that has needed: a minute's band stays for
    // the seconds after it, and the whole band a paint's first tick reads
    // goes a round later.
    if (Band_.size() < count) {
        Band_ = PixelVector(count);
        BandParts_ = 0;
        BandLargest_ = 0;
        return;
    }
    BandLargest_ = std::max(BandLargest_, count);
    if (++BandParts_ < PartsARound)
        return;
    // A quarter to spare is not worth new pages.
    if (Band_.size() > BandLargest_ + BandLargest_ / 4)
        Band_ = PixelVector(BandLargest_);
    BandParts_ = 0;
    BandLargest_ = 0;
}

void Surface::Unband() const {
    if (BandStride_ == 0)
        return;
    const RECT part = BandArea_;
    const std::size_t length = std::size_t(BandStride_);
    const std::size_t stride = std::size_t(DeviceWidth());
    for (int y = 0; y < (part.bottom - part.top) * Scale_; ++y)
        std::copy_n(Band_.data() + std::size_t(y) * length, length,
                    Pixels_.data() + (std::size_t(part.top) * Scale_ + std::size_t(y)) * stride +
                        std::size_t(part.left) * Scale_);
    BandArea_ = RECT{};
    BandStride_ = 0;
}

bool Surface::KeyOf(const RECT& area, std::string& key) const {
    if (Pending_->Unkeyed || Pending_->Drawings.empty())
        return false;
    const int head[] = {Width_, Height_, Scale_, area.left, area.top, area.right, area.bottom};
    key.assign(reinterpret_cast<const char*>(head), sizeof head);
    for (const Keyer& k : Pending_->Keys)
        if (!k(area, key))
            return false;
    return true;
}

std::uint32_t* Surface::PartBits(const RECT& area) const {
    return Base() + std::size_t(area.top) * Scale_ * std::size_t(Stride()) +
           std::size_t(area.left) * Scale_;
}

void Surface::PayOwed() const {
    const TailRef owed = std::move(Pending_->Owed);
    Pending_->Owed = TailRef{};
    const RECT& done = Pending_->Done;
    std::uint32_t* to = PartBits(done);
    std::vector<std::uint32_t> scratch;
    const std::uint32_t* from = owed.PixelsOf(scratch);
    const std::size_t row = std::size_t(owed.Width);
    for (int y = 0; y < owed.Height; ++y) {
        std::uint32_t* at = to + std::size_t(y) * std::size_t(Stride());
        // Pixels the server can no longer give read as a new bitmap's.
        if (from)
            std::copy_n(from + std::size_t(y) * row, row, at);
        else
            std::fill_n(at, row, 0u);
    }
}

void Surface::RealizeAll() const {
    Blank_ = false; // whoever asks for all of it may write on it
    if (!Placed_.empty())
        WriteInTails(nullptr);
    if (!Due() || Pending_->Running)
        return;
    if (Pending_->Owed)
        PayOwed();
    Unband();
    const RECT whole{0, 0, Width_, Height_};
    const RECT done = Pending_->Done;
    if (IsEmpty(done)) {
        Replay(whole);
    } else {
        // What is left around the part already done: the rows above and
        // below it, then the columns beside it.
        Replay(RECT{0, 0, Width_, done.top});
        Replay(RECT{0, done.bottom, Width_, Height_});
        Replay(RECT{0, done.top, done.left, done.bottom});
        Replay(RECT{done.right, done.top, Width_, done.bottom});
    }
    Forget();
    Stale_ = false;
}

void Surface::Replay(const RECT& area) const {
    if (IsEmpty(area))
        return;
    if (BandStride_ != 0 && !Stale_) {
        // A part kept on its own starts as the whole picture has it there
        // (drawn at once before, or black in storage never written).
        const std::size_t length = std::size_t(area.right - area.left) * Scale_;
        const std::size_t stride = std::size_t(DeviceWidth());
        for (int y = area.top * Scale_; y < area.bottom * Scale_; ++y)
            std::copy_n(Pixels_.data() + std::size_t(y) * stride + std::size_t(area.left) * Scale_,
                        length, Base() + std::size_t(y) * BandStride_ +
                                    std::size_t(area.left) * Scale_);
    } else if (Stale_) {
        // Device pixels of the area, black as a new bitmap's are, but for
        // the part a drawing sets anyway (a face's background): around it.
        const std::size_t stride = std::size_t(Stride());
        std::uint32_t* base = Base();
        auto clear = [&](const RECT& r) {
            if (IsEmpty(r))
                return;
            const std::size_t count = std::size_t(r.right - r.left) * Scale_;
            for (int y = r.top * Scale_; y < r.bottom * Scale_; ++y)
                std::fill_n(base + std::size_t(y) * stride + std::size_t(r.left) * Scale_, count,
                            0u);
        };
        const RECT set = IntersectRect(Pending_->Covered, area);
        if (IsEmpty(set)) {
            clear(area);
        } else {
            clear(RECT{area.left, area.top, area.right, set.top});
            clear(RECT{area.left, set.bottom, area.right, area.bottom});
            clear(RECT{area.left, set.top, set.left, set.bottom});
            clear(RECT{set.right, set.top, area.right, set.bottom});
        }
    }
    Pending_->Running = true;
    for (const Drawing& draw : Pending_->Drawings)
        draw(area);
    Pending_->Running = false;
}

void Surface::Forget() const {
    if (!Pending_)
        return;
    if (!Pending_->Drawings.empty()) {
        auto& list = WithPending();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    Pending_->Drawings.clear();
    Pending_->Keys.clear();
    Pending_->Unkeyed = false;
    Pending_->Fonts.clear();
    Pending_->Done = RECT{};
    Pending_->Covered = RECT{};
    Pending_->Owed = TailRef{};
    BandArea_ = RECT{}; // its storage stays for the next part
    BandStride_ = 0;
}

void Surface::FinishDrawingWith(int font) {
    if (font == 0)
        return;
    // RealizeAll takes the surface off the list: walk a copy.
    std::vector<const Surface*> surfaces = WithPending();
    for (const Surface* s : surfaces) {
        const std::vector<int>& fonts = s->Pending_->Fonts;
        if (std::find(fonts.begin(), fonts.end(), font) != fonts.end())
            s->RealizeAll();
    }
}

} // namespace win::gdi

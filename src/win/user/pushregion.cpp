#include "win/user/pushregion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace win::user {
namespace {

long Area(const RECT& r) {
    return long(r.right - r.left) * (r.bottom - r.top);
}

RECT Bound(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

struct Piece {
    RECT Rect;
    long Changed; // differing program pixels inside
};

// A row joins the rectangle above when the box around both wastes nothing
// (rows with the same span), or stays within one and a half times the
// pixels that changed in it: a thin slanted line then becomes short bands
// rather than one big box.
constexpr long MergeRatioTenths = 15;

bool WorthMerging(const Piece& a, const Piece& b) {
    RECT box = Bound(a.Rect, b.Rect);
    return Area(box) <= Area(a.Rect) + Area(b.Rect) ||
           Area(box) * 10 <= (a.Changed + b.Changed) * MergeRatioTenths;
}

RECT ClipTo(const gdi::Surface& s, const RECT& r) {
    RECT c{std::max(0, int(r.left)), std::max(0, int(r.top)), std::min(s.Width(), int(r.right)),
           std::min(s.Height(), int(r.bottom))};
    if (c.right <= c.left || c.bottom <= c.top)
        return RECT{};
    return c;
}

} // namespace

std::vector<RECT> ChangedRects(const gdi::Surface& now, const gdi::Surface& shown, const RECT& area,
                               int limit) {
    std::vector<RECT> out;
    if (now.Width() != shown.Width() || now.Height() != shown.Height() ||
        now.Scale() != shown.Scale())
        return out;
    const RECT a = ClipTo(now, area);
    if (a.right <= a.left)
        return out;
    const int scale = now.Scale();
    const int stride = now.DeviceWidth();
    const std::uint32_t* np = now.Bits();
    const std::uint32_t* sp = shown.Bits();

    std::vector<Piece> pieces;
    for (int y = a.top; y < a.bottom; ++y) {
        // The span of changed program pixels in this program row, and how
        // many there are.
        int left = a.right, right = a.left;
        long changed = 0;
        for (int x = a.left; x < a.right; ++x) {
            bool differs = false;
            for (int dy = 0; dy < scale && !differs; ++dy) {
                std::size_t at = std::size_t(y * scale + dy) * stride + std::size_t(x) * scale;
                differs = std::memcmp(np + at, sp + at, sizeof(std::uint32_t) * scale) != 0;
            }
            if (differs) {
                left = std::min(left, x);
                right = x + 1;
                ++changed;
            }
        }
        if (!changed)
            continue;
        Piece row{RECT{left, y, right, y + 1}, changed};
        if (!pieces.empty() && WorthMerging(pieces.back(), row)) {
            pieces.back().Rect = Bound(pieces.back().Rect, row.Rect);
            pieces.back().Changed += changed;
        } else {
            pieces.push_back(row);
        }
    }

    // Too many pieces: join the neighbours whose common box wastes least.
    while (limit > 0 && int(pieces.size()) > limit) {
        std::size_t best = 0;
        long bestWaste = -1;
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
            RECT box = Bound(pieces[i].Rect, pieces[i + 1].Rect);
            long waste = Area(box) - Area(pieces[i].Rect) - Area(pieces[i + 1].Rect);
            if (bestWaste < 0 || waste < bestWaste) {
                bestWaste = waste;
                best = i;
            }
        }
        pieces[best].Rect = Bound(pieces[best].Rect, pieces[best + 1].Rect);
        pieces[best].Changed += pieces[best + 1].Changed;
        pieces.erase(pieces.begin() + long(best) + 1);
    }
    out.reserve(pieces.size());
    for (const Piece& p : pieces)
        out.push_back(p.Rect);
    return out;
}

void CopySurfaceRect(const gdi::Surface& from, gdi::Surface& to, const RECT& rect) {
    if (from.Width() != to.Width() || from.Height() != to.Height() || from.Scale() != to.Scale())
        return;
    const RECT r = ClipTo(from, rect);
    if (r.right <= r.left)
        return;
    const int scale = from.Scale();
    const int stride = from.DeviceWidth();
    const std::size_t count = std::size_t(r.right - r.left) * scale;
    for (int y = r.top * scale; y < r.bottom * scale; ++y) {
        std::size_t at = std::size_t(y) * stride + std::size_t(r.left) * scale;
        std::memcpy(to.Bits() + at, from.Bits() + at, count * sizeof(std::uint32_t));
    }
}

} // namespace win::user

#include "win/gdi/damage.h"

#include <algorithm>
#include <cstdint>

namespace win::gdi {
namespace {

// A push carries at most this many rectangles; more are joined in pairs,
// each with the one drawn next to it, until they fit.
constexpr std::size_t MostPushed = 64;
// Kept while drawing; a whole window's paint that reports more is joined
// in pairs on the way.
constexpr std::size_t MostKept = 1024;
// Drawing comes in order (a line's rows one after the other, a shape's rows
// top to bottom), so a new span almost always joins one of the last few.
constexpr std::size_t LookBack = 4;
// A span joins a band when the box around both wastes nothing, or stays
// within one and a half times the pixels drawn in it: a thin slanted line
// then becomes short bands rather than one big box.
constexpr long MergeRatioTenths = 15;
// A box that wastes no more pixels than this is taken whatever the ratio,
// so that a steep or diagonal line of one pixel a row goes as short bands
// of a few rows rather than a rectangle a pixel.
constexpr long Slack = 8;
// Spans this close in a row go as one.
constexpr int RunGap = 4;

long Area(const RECT& r) {
    return long(r.right - r.left) * (r.bottom - r.top);
}

RECT Bound(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Overlapping, or on the next row (or column) within a short gap.
bool Near(const RECT& a, const RECT& b) {
    return a.left < b.right + RunGap && a.right + RunGap > b.left && a.top <= b.bottom &&
           a.bottom >= b.top;
}

} // namespace

// Out of line: pushing onto the list where Add is inlined made every
// line's marking dearer.
void Damage::Keep(const RECT& rect, long drawn, bool continuing) {
    if (rect.right > rect.left && rect.bottom > rect.top)
        Record_->push_back(LinePiece{rect, drawn, continuing});
}

void Damage::Place(const RECT& rect, long drawn, bool continuing) {
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    const long area = drawn >= 0 ? std::min(drawn, Area(rect)) : Area(rect);
    const std::size_t n = Pieces_.size();
    for (std::size_t k = 0; k < std::min(n, continuing ? 1 : LookBack); ++k) {
        Piece& p = Pieces_[n - 1 - k];
        if (Inside(rect, p.Rect))
            return;
        if (!Near(rect, p.Rect))
            continue;
        const RECT box = Bound(p.Rect, rect);
        const long covered = p.Covered + area;
        if (Area(box) <= Area(p.Rect) + Area(rect) || Area(box) - covered <= Slack ||
            Area(box) * 10 <= covered * MergeRatioTenths) {
            p.Rect = box;
            p.Covered += area;
            return;
        }
    }
    Pieces_.push_back(Piece{rect, area});
    if (Pieces_.size() > MostKept)
        JoinDownTo(MostKept / 2);
}

// Joins pieces with the one drawn after them (nearly always the next one
// along the same line or shape) until at most `most` are left, the pairs
// whose common box wastes least first, each piece in one join a round.
void Damage::JoinDownTo(std::size_t most) {
    // A join as one number, its waste above its first piece's index, so
    // that choosing them compares plain integers: a tick's hands at a big
    // window report a few hundred pieces. Reused, so that a push allocates
    // nothing once warm; the layer runs on one thread.
    static std::vector<std::uint64_t> joins;
    static std::vector<char> chosen;
    constexpr int IndexBits = 20;
    static_assert(MostKept + 1 < (std::size_t(1) << IndexBits));
    constexpr long WasteBound = long(1) << 40;
    while (Pieces_.size() > most) {
        const std::size_t n = Pieces_.size();
        joins.resize(n - 1);
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const RECT box = Bound(Pieces_[i].Rect, Pieces_[i + 1].Rect);
            const long waste = std::clamp(Area(box) - Pieces_[i].Covered - Pieces_[i + 1].Covered,
                                          -WasteBound, WasteBound - 1);
            joins[i] = std::uint64_t(waste + WasteBound) << IndexBits | i;
        }
        // The joins that waste least, as many as are needed: found without
        // sorting them all, then taken along the pieces, each piece in one
        // join. (Sorting them was most of a push at a big window.)
        const std::size_t needed = std::min(n - most, joins.size());
        std::nth_element(joins.begin(), joins.begin() + std::ptrdiff_t(needed - 1), joins.end());
        chosen.assign(n, 0);
        for (std::size_t k = 0; k < needed; ++k)
            chosen[joins[k] & ((std::uint64_t(1) << IndexBits) - 1)] = 1;
        // Along the pieces, a chosen one takes in the next unless it went
        // into the one before; the pieces close up as they go.
        std::size_t left = n, out = 0;
        for (std::size_t i = 0; i < n; ++out) {
            Piece p = Pieces_[i];
            if (chosen[i] && i + 1 < n && left > most) {
                p.Rect = Bound(p.Rect, Pieces_[i + 1].Rect);
                p.Covered += Pieces_[i + 1].Covered;
                --left;
                i += 2;
            } else {
                ++i;
            }
            Pieces_[out] = p;
        }
        Pieces_.resize(out);
    }
}

std::vector<RECT> Damage::Take(int width, int height) {
    JoinDownTo(MostPushed);
    std::vector<RECT> out;
    out.reserve(Pieces_.size());
    for (const Piece& p : Pieces_) {
        RECT r{std::max(p.Rect.left, 0), std::max(p.Rect.top, 0), std::min(p.Rect.right, width),
               std::min(p.Rect.bottom, height)};
        if (r.right > r.left && r.bottom > r.top)
            out.push_back(r);
    }
    Pieces_.clear();
    return out;
}

} // namespace win::gdi

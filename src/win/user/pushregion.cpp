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
// Changed pixels this close in a row go as one run.
constexpr int RunGap = 4;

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

    // Each row's changed pixels as runs (short gaps bridged), each run
    // joined to a band that ended on the row above and lies over it.
    std::vector<Piece> pieces;
    std::vector<std::size_t> open, next;
    for (int y = a.top; y < a.bottom; ++y) {
        next.clear();
        int runLeft = -1, runRight = -1;
        long runChanged = 0;
        auto flush = [&] {
            if (runLeft < 0)
                return;
            Piece run{RECT{runLeft, y, runRight, y + 1}, runChanged};
            bool joined = false;
            for (std::size_t i : open) {
                Piece& p = pieces[i];
                if (run.Rect.left < p.Rect.right + RunGap &&
                    run.Rect.right + RunGap > p.Rect.left && WorthMerging(p, run)) {
                    p.Rect = Bound(p.Rect, run.Rect);
                    p.Changed += run.Changed;
                    joined = true;
                    if (std::find(next.begin(), next.end(), i) == next.end())
                        next.push_back(i);
                    break;
                }
            }
            if (!joined) {
                pieces.push_back(run);
                next.push_back(pieces.size() - 1);
            }
            runLeft = -1;
            runChanged = 0;
        };
        // Most rows of a tick's area hold no change: one compare skips them.
        const std::size_t rowStart = std::size_t(y * scale) * stride + std::size_t(a.left) * scale;
        const std::size_t rowBytes = sizeof(std::uint32_t) * std::size_t(a.right - a.left) * scale;
        bool rowDiffers = false;
        for (int dy = 0; dy < scale && !rowDiffers; ++dy)
            rowDiffers = std::memcmp(np + rowStart + std::size_t(dy) * stride,
                                     sp + rowStart + std::size_t(dy) * stride, rowBytes) != 0;
        if (!rowDiffers) {
            open.swap(next);
            continue;
        }
        for (int x = a.left; x < a.right; ++x) {
            const std::size_t at = rowStart + std::size_t(x - a.left) * scale;
            bool differs = np[at] != sp[at];
            for (int dy = 0; dy < scale && !differs && scale > 1; ++dy)
                for (int dx = 0; dx < scale && !differs; ++dx)
                    differs = np[at + std::size_t(dy) * stride + dx] !=
                              sp[at + std::size_t(dy) * stride + dx];
            if (!differs)
                continue;
            if (runLeft >= 0 && x - runRight >= RunGap)
                flush();
            if (runLeft < 0)
                runLeft = x;
            runRight = x + 1;
            ++runChanged;
        }
        flush();
        open.swap(next);
    }

    // Too many pieces: join the two whose common box wastes least. While
    // there are far too many, only pieces made one after the other (near
    // each other, mostly) are weighed, to keep a big paint cheap.
    while (limit > 0 && int(pieces.size()) > limit) {
        const bool neighboursOnly = int(pieces.size()) > 2 * limit;
        std::size_t bestA = 0, bestB = 1;
        long bestWaste = 0;
        bool found = false;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (std::size_t j = i + 1; j < pieces.size() && (!neighboursOnly || j == i + 1); ++j) {
                RECT box = Bound(pieces[i].Rect, pieces[j].Rect);
                long waste = Area(box) - Area(pieces[i].Rect) - Area(pieces[j].Rect);
                if (!found || waste < bestWaste) {
                    found = true;
                    bestWaste = waste;
                    bestA = i;
                    bestB = j;
                }
            }
        pieces[bestA].Rect = Bound(pieces[bestA].Rect, pieces[bestB].Rect);
        pieces[bestA].Changed += pieces[bestB].Changed;
        pieces.erase(pieces.begin() + long(bestB));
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

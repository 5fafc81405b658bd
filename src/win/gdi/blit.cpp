// BitBlt: copying a rectangle of pixels between two contexts.
#include "win/gdi/gdi.h"
#include "win/gdi/raster.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// How many pixels from the start of two rows are the same, and how far
// into them the last differing one reaches: the library's compare takes
// a block at a time, then a smaller one inside the block that differs,
// and only the last few pixels go one at a time; a loop of one pixel at
// a time cost as much as the copy.
constexpr int Blocks[] = {32, 8};

// How far ahead of the compare a window's rows are fetched, and how many
// pixels a cache line holds.
constexpr int PrefetchRows = 4;
constexpr int PixelsPerLine = 64 / int(sizeof(std::uint32_t));

bool SameBlock(const std::uint32_t* a, const std::uint32_t* b, int n) {
    return std::memcmp(a, b, std::size_t(n) * sizeof(std::uint32_t)) == 0;
}

int SameFromStart(const std::uint32_t* a, const std::uint32_t* b, int n) {
    // Most rows of a band of digits are the same all along: one compare,
    // which stops where a row first differs.
    if (n > 0 && SameBlock(a, b, n))
        return n;
    int i = 0;
    for (int block : Blocks)
        while (i + block <= n && SameBlock(a + i, b + i, block))
            i += block;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

int DifferingUpTo(const std::uint32_t* a, const std::uint32_t* b, int n) {
    for (int block : Blocks)
        while (n >= block && SameBlock(a + n - block, b + n - block, block))
            n -= block;
    while (n > 0 && a[n - 1] == b[n - 1])
        --n;
    return n;
}

} // namespace

using namespace win::gdi;

BOOL BitBlt(HDC destHandle, int x, int y, int width, int height, HDC srcHandle, int srcX, int srcY,
            DWORD rop) {
    // FIXME: only SRCCOPY; no caller needs another operation.
    DeviceContext* dest = FindDC(destHandle);
    DeviceContext* src = FindDC(srcHandle);
    if (!dest || !src || rop != SRCCOPY || width < 0 || height < 0)
        return FALSE;
    Canvas to, from;
    // Only the copied rectangle of the source needs its drawing done (a
    // memory bitmap may still hold a list of drawing calls).
    auto edge = [](long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
    const long long left = (long long)src->Origin.x + srcX, top = (long long)src->Origin.y + srcY;
    const RECT reading{edge(left), edge(top), edge(left + width), edge(top + height)};
    if (!OpenCanvas(*dest, to) || !OpenCanvas(*src, from, &reading))
        return TRUE;
    // Both rectangles in device pixels of the destination, then cut down to
    // what lies inside the destination's clip and the source's.
    int ts = to.Scale, fs = from.Scale;
    int dx = x * ts + to.Origin.x, dy = y * ts + to.Origin.y;
    int sx = srcX * fs + from.Origin.x, sy = srcY * fs + from.Origin.y;
    RECT area{dx, dy, dx + width * ts, dy + height * ts};
    area = IntersectRect(area, to.Clip);
    // Source clip edges are whole logical pixels, so this maps them exactly.
    RECT srcClipInDest{(from.Clip.left - sx) / fs * ts + dx, (from.Clip.top - sy) / fs * ts + dy,
                       (from.Clip.right - sx) / fs * ts + dx,
                       (from.Clip.bottom - sy) / fs * ts + dy};
    area = IntersectRect(area, srcClipInDest);
    if (IsEmpty(area))
        return TRUE;
    int w = area.right - area.left;
    int rows = area.bottom - area.top;
    if (ts != fs) {
        // Surfaces of different scales: each destination pixel takes the
        // source pixel it lands on. The two are never the same surface.
        for (int row = 0; row < rows; ++row) {
            int srcRow = sy + (area.top + row - dy) * fs / ts;
            std::uint32_t* d = to.Bits + std::size_t(area.top + row) * to.Stride + area.left;
            const std::uint32_t* s = from.Bits + std::size_t(srcRow) * from.Stride;
            for (int i = 0; i < w; ++i)
                d[i] = s[sx + (area.left + i - dx) * fs / ts];
        }
        to.Mark(area);
        CloseCanvas(*dest, to);
        return TRUE;
    }
    int srcLeft = area.left - dx + sx, srcTop = area.top - dy + sy;
    // Within one surface the rows may overlap: copy them in the safe order.
    bool upward = to.Bits == from.Bits && area.top > srcTop;
    // Onto a surface that goes to the screen, a row marks only the part
    // from its first to its last pixel that the copy changes: a clock's
    // tick copies a band of whole digits of which a few strokes differ,
    // and what the screen gets follows the strokes. The compare costs what
    // the copy costs, nothing beyond the copied rectangle.
    const bool exact = to.Sink != nullptr;
    for (int i = 0; i < rows; ++i) {
        int row = upward ? rows - 1 - i : i;
        std::uint32_t* d = to.Bits + std::size_t(area.top + row) * to.Stride + area.left;
        const std::uint32_t* s = from.Bits + std::size_t(srcTop + row) * from.Stride + srcLeft;
        if (exact && !upward && i + PrefetchRows < rows) {
            // A window's rows lie a whole picture's width apart, and after
            // a second asleep they come from memory: the rows a few ahead
            // are asked for now, so that their compare does not wait for
            // their first lines.
            const std::uint32_t* ahead = d + std::size_t(PrefetchRows) * to.Stride;
            for (int x = 0; x < w; x += PixelsPerLine)
                __builtin_prefetch(ahead + x);
        }
        if (exact) {
            // What is the same needs no copy either.
            const int first = SameFromStart(d, s, w);
            const int last = first + DifferingUpTo(d + first, s + first, w - first);
            if (first < last) {
                to.Mark(RECT{area.left + first, area.top + row, area.left + last,
                             area.top + row + 1});
                std::memmove(d + first, s + first, std::size_t(last - first) * sizeof(std::uint32_t));
            }
            continue;
        }
        std::memmove(d, s, std::size_t(w) * sizeof(std::uint32_t));
    }
    if (!exact)
        to.Mark(area);
    CloseCanvas(*dest, to);
    return TRUE;
}

// BitBlt: copying a rectangle of pixels between two contexts.
#include "win/gdi/gdi.h"
#include "win/gdi/raster.h"
#include "win/kernel/warn.h"
#include "win/rect.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// How far ahead of the compare a window's rows are fetched, and how many
// pixels a cache line holds.
constexpr int PrefetchRows = 4;
constexpr int PixelsPerLine = 64 / int(sizeof(std::uint32_t));

// A row that differs is scanned from each end for the pixel where it
// first differs, a step of pixels at a time: `Differing` gives a bit a
// pixel of the step, set where the two differ, and the lowest or highest
// bit places the pixel. (The library's compare only says whether; taking
// a row apart with it in blocks was a dozen calls a row.)
#ifdef __SSE2__
// Eight pixels a step, as two vectors of four.
constexpr int Step = 8;
unsigned Differing(const std::uint32_t* a, const std::uint32_t* b) {
    auto same = [](const std::uint32_t* p, const std::uint32_t* q) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
        return unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(x, y))));
    };
    return (same(a, b) | same(a + 4, b + 4) << 4) ^ 0xFFu;
}
#else
// Two pixels a step, compared as one word, then each.
constexpr int Step = 2;
unsigned Differing(const std::uint32_t* a, const std::uint32_t* b) {
    std::uint64_t x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    if (x == y)
        return 0;
    return unsigned(a[0] != b[0]) | unsigned(a[1] != b[1]) << 1;
}
#endif

// The first pixel in which two rows of `n` differ, knowing that one does.
// A row shorter than a step goes a pixel at a time; a longer one ends
// with a step that overlaps the one before, rather than a loop of pixels.
int FirstDiffering(const std::uint32_t* a, const std::uint32_t* b, int n) {
    if (n < Step) {
        int i = 0;
        while (a[i] == b[i])
            ++i;
        return i;
    }
    for (int i = 0; i + Step <= n; i += Step)
        if (const unsigned m = Differing(a + i, b + i))
            return i + __builtin_ctz(m);
    const int at = n - Step;
    return at + __builtin_ctz(Differing(a + at, b + at));
}

// One past the last pixel in which two rows of `n` differ, knowing that
// one does; from the end, the last step overlapping the one after.
int DifferingUpTo(const std::uint32_t* a, const std::uint32_t* b, int n) {
    if (n < Step) {
        while (a[n - 1] == b[n - 1])
            --n;
        return n;
    }
    for (int i = n - Step; i >= 0; i -= Step)
        if (const unsigned m = Differing(a + i, b + i))
            return i + 32 - __builtin_clz(m);
    return 32 - __builtin_clz(Differing(a, b));
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A whole part of a composing bitmap, copied whole onto a picture whose
// screen takes kept tails as copies: the picture records the tail, and
// neither the part nor the picture is written (surface.h). False where
// the copy goes the usual way.
bool PlacedAsTail(win::gdi::DeviceContext& dest, win::gdi::DeviceContext& src, int x, int y,
                  int width, int height, int srcX, int srcY) {
    using win::gdi::Surface;
    Surface* to = dest.Target;
    const Surface* from = src.Target;
    if (!to || !from || to == from || !to->TakesTails() || !from->DefersDrawing() ||
        to->Scale() != 1 || from->Scale() != 1 || width <= 0 || height <= 0)
        return false;
    const long long dx = (long long)dest.Origin.x + x, dy = (long long)dest.Origin.y + y;
    const long long sx = (long long)src.Origin.x + srcX, sy = (long long)src.Origin.y + srcY;
    if (std::max({std::llabs(dx), std::llabs(dy), std::llabs(sx), std::llabs(sy)}) > INT_MAX / 4)
        return false;
    const RECT onto{int(dx), int(dy), int(dx) + width, int(dy) + height};
    const RECT reading{int(sx), int(sy), int(sx) + width, int(sy) + height};
    // Nothing of it cut off, on either side.
    if (!Inside(onto, win::IntersectRect(dest.Clip, RECT{0, 0, to->Width(), to->Height()})) ||
        !Inside(reading, win::IntersectRect(src.Clip, RECT{0, 0, from->Width(), from->Height()})))
        return false;
    win::gdi::TailRef tail;
    if (!from->ReadAsTail(reading, tail))
        return false;
    to->PlaceTail(onto, std::move(tail));
    dest.Touched = win::UnionRect(dest.Touched, onto);
    return true;
}

} // namespace

using namespace win::gdi;

BOOL BitBlt(HDC destHandle, int x, int y, int width, int height, HDC srcHandle, int srcX, int srcY,
            DWORD rop) {
    // FIXME: only SRCCOPY; no caller needs another operation.
    DeviceContext* dest = FindDC(destHandle);
    DeviceContext* src = FindDC(srcHandle);
    if (!dest || !src)
        return FALSE;
    if (rop != SRCCOPY || width < 0 || height < 0) {
        win::kernel::WarnBadArgument("BitBlt", "raster operation 0x%lx over %d x %d is not drawn",
                                     static_cast<unsigned long>(rop), width, height);
        return FALSE;
    }
    if (PlacedAsTail(*dest, *src, x, y, width, height, srcX, srcY))
        return TRUE;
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
    const int srcLeft = area.left - dx + sx, srcTop = area.top - dy + sy;
    // Within one surface the rows may overlap: copy them in the safe order.
    const bool upward = to.Bits == from.Bits && area.top > srcTop;
    // Taken out of the canvases once: marking a row calls out of this
    // function, after which they would be read again for every row.
    std::uint32_t* const toBits = to.Bits + area.left;
    const std::uint32_t* const fromBits = from.Bits + srcLeft;
    const std::ptrdiff_t toStride = to.Stride, fromStride = from.Stride;
    const std::size_t rowBytes = std::size_t(w) * sizeof(std::uint32_t);
    // Onto a surface that goes to the screen, a row marks only the part
    // from its first to its last pixel that the copy changes: a clock's
    // tick copies a band of whole digits of which a few strokes differ,
    // and what the screen gets follows the strokes. The compare costs what
    // the copy costs, nothing beyond the copied rectangle.
    const bool exact = to.Sink != nullptr;
    for (int i = 0; i < rows; ++i) {
        const int row = upward ? rows - 1 - i : i;
        std::uint32_t* d = toBits + (area.top + row) * toStride;
        const std::uint32_t* s = fromBits + (srcTop + row) * fromStride;
        if (!exact) {
            std::memmove(d, s, rowBytes);
            continue;
        }
        if (!upward && i + PrefetchRows < rows) {
            // A window's rows lie a whole picture's width apart, and after
            // a second asleep they come from memory: the rows a few ahead
            // are asked for now, so that their compare does not wait for
            // their first lines.
            const std::uint32_t* ahead = d + PrefetchRows * toStride;
            for (int x = 0; x < w; x += PixelsPerLine)
                __builtin_prefetch(ahead + x);
        }
        // Nearly half the rows of a band of digits are the same all along,
        // which the library's compare, the widest vectors the machine has,
        // settles in one call. What is the same needs no copy either.
        if (std::memcmp(d, s, rowBytes) == 0)
            continue;
        const int first = FirstDiffering(d, s, w);
        const int last = DifferingUpTo(d, s, w);
        to.Mark(RECT{area.left + first, area.top + row, area.left + last, area.top + row + 1});
        std::memmove(d + first, s + first, std::size_t(last - first) * sizeof(std::uint32_t));
    }
    if (!exact)
        to.Mark(area);
    CloseCanvas(*dest, to);
    return TRUE;
}

#include "win/gdi/raster.h"

#include "win/gdi/pixelfill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace win::gdi {

bool OpenCanvas(DeviceContext& dc, Canvas& canvas, const RECT* reading) {
    Surface* s = dc.Target;
    if (!s || s->Width() == 0 || s->Height() == 0)
        return false;
    int scale = s->Scale();
    RECT clip = IntersectRect(dc.Clip, RECT{0, 0, s->Width(), s->Height()});
    canvas.Bits = reading ? const_cast<std::uint32_t*>(s->BitsWithin(*reading)) : s->Bits();
    canvas.Stride = s->Stride();
    canvas.Clip =
        RECT{clip.left * scale, clip.top * scale, clip.right * scale, clip.bottom * scale};
    canvas.Origin = POINT{dc.Origin.x * scale, dc.Origin.y * scale};
    canvas.Scale = scale;
    canvas.Rop = dc.Rop;
    canvas.Touched = RECT{};
    canvas.Sink = s->DamageSink();
    return !IsEmpty(canvas.Clip);
}

void CloseCanvas(DeviceContext& dc, const Canvas& canvas) {
    if (IsEmpty(canvas.Touched))
        return;
    // Back to the surface's own pixels: every one partly touched counts.
    int s = canvas.Scale;
    const RECT& t = canvas.Touched;
    RECT touched{t.left / s, t.top / s, (t.right + s - 1) / s, (t.bottom + s - 1) / s};
    dc.Touched = UnionRect(dc.Touched, touched);
}

namespace {

// A row of `n` pixels under the pen's mix, R2_NOP aside: a plain copy and
// XOR without the general mix's work a pixel.
void PutRow(int rop, std::uint32_t* p, std::size_t n, std::uint32_t rgb) {
    if (rop == R2_COPYPEN)
        FillPixels(p, n, rgb);
    else if (rop == R2_XORPEN)
        for (std::size_t i = 0; i < n; ++i)
            p[i] ^= rgb;
    else
        for (std::size_t i = 0; i < n; ++i)
            p[i] = Rop2(rop, rgb, p[i]);
}

} // namespace

void Canvas::Span(int y, int x0, int x1, std::uint32_t rgb) {
    if (y < Clip.top || y >= Clip.bottom)
        return;
    x0 = std::max(x0, Clip.left);
    x1 = std::min(x1, Clip.right);
    if (x0 >= x1 || Rop == 11) // R2_NOP writes nothing
        return;
    PutRow(Rop, Bits + std::size_t(y) * Stride + x0, std::size_t(x1 - x0), rgb);
    if (!Quiet)
        Mark(RECT{x0, y, x1, y + 1});
}

void Canvas::Column(int x, int y0, int y1, std::uint32_t rgb) {
    if (x < Clip.left || x >= Clip.right)
        return;
    y0 = std::max(y0, Clip.top);
    y1 = std::min(y1, Clip.bottom);
    if (y0 >= y1 || Rop == 11)
        return;
    std::uint32_t* p = Bits + std::size_t(y0) * Stride + x;
    for (int y = y0; y < y1; ++y, p += Stride)
        *p = Rop2(Rop, rgb, *p);
    if (!Quiet)
        Mark(RECT{x, y0, x + 1, y1});
}

void Canvas::Fill(RECT r, std::uint32_t rgb) {
    // Clipped, dispatched and marked once for the whole rectangle rather
    // than a row at a time: a digital tick fills the inside of its face,
    // some four hundred rows at a big window.
    r = IntersectRect(r, Clip);
    if (IsEmpty(r) || Rop == 11) // R2_NOP writes nothing
        return;
    const std::size_t n = std::size_t(r.right - r.left);
    std::uint32_t* row = Bits + std::size_t(r.top) * Stride + std::size_t(r.left);
    for (int y = r.top; y < r.bottom; ++y, row += Stride)
        PutRow(Rop, row, n, rgb);
    if (!Quiet)
        Mark(r);
}

namespace {

// Reused between calls, so that drawing allocates nothing once warm. The
// layer runs on one thread.
std::vector<int> MinorAxis;

// Steps of a line a mark holds: as many as the line takes to drift one
// pixel across, and at least a 32nd of a long line's length. A tick's push
// carries at most 64 rectangles and a tick moves a hand from one place to
// another, two lines: a hand across a big window marked two steps at a
// time was some 250 pieces to join down to 64 again, a third of an analog
// tick's instructions at 1200x1000.
int StepsAMark(int major, int minor) {
    constexpr int MarksALine = 32;
    return std::max({2, major / std::max(minor, 1), (major + MarksALine - 1) / MarksALine});
}

// A line's pixels marked as boxes of a few steps along it rather than a
// mark a step: a hand across a big window is a thousand spans. Over `Every`
// steps the line drifts about one pixel across, so a box holds little more
// than the line.
struct LineMarks {
    Canvas& On;
    int Every;
    int Count = 0;
    int Marked = 0; // marks made: all but the first go on from the last
    long Drawn = 0;
    RECT Box{};
    LineMarks(Canvas& on, int major, int minor)
        : On(on), Every(StepsAMark(major, minor)) {
        On.Quiet = true;
    }
    ~LineMarks() {
        Flush();
        On.Quiet = false;
    }
    void Add(const RECT& r) {
        Box = Count ? UnionRect(Box, r) : r;
        Drawn += long(r.right - r.left) * (r.bottom - r.top);
        if (++Count >= Every)
            Flush();
    }
    void Flush() {
        if (Count && On.Rop != 11) // R2_NOP writes nothing
            On.Mark(IntersectRect(Box, On.Clip), Drawn, Marked++ > 0);
        Count = 0;
        Drawn = 0;
    }
};

// How many steps ahead a steep line's rows are fetched, and a flat one's
// columns: a cache line's pixels.
constexpr int SweepAhead = 8;
constexpr int LineAhead = 16;

// A wide line as the sweep walks it: step k is major position First + k,
// its span across the minor axis [Low[k] - A, High[k] + B + 1), Low and
// High the ends of the run of points under the brush, the lesser first.
struct SweepLine {
    std::uint32_t* Line; // the pixel of step 0 at minor coordinate 0
    std::ptrdiff_t Stride;
    const int* Low;
    const int* High;
    int First, Steps, A, B, Every;
    std::uint32_t Rgb;
};

// `count` pixels from `px`, `across` apart. A brush `Known` pixels wide
// (0: not known here) covers at least that many, and at most one more for
// each of the other steps under it, as a line moves at most a pixel across
// a step: for a hand, two pixels and perhaps a third, without a loop.
template <bool Xor, int Known>
inline void PutSpan(std::uint32_t* px, std::ptrdiff_t across, int count, std::uint32_t rgb) {
    auto put = [&](std::uint32_t* p) {
        if constexpr (Xor)
            *p ^= rgb;
        else
            *p = rgb;
    };
    constexpr int most = Known ? 2 * Known - 1 : std::numeric_limits<int>::max();
    for (int i = 0; i < Known; ++i)
        put(px + i * across);
    for (int i = Known; i < count && i < most; ++i)
        put(px + i * across);
}

// The steps of a swept line, a mark's worth at a time. Flat: a step is a
// column (the major axis is x). Xor: the pen, else the copy pen. Width:
// the brush's, where it is one made into code of its own (0: any).
template <bool Flat, bool Xor, int Width>
void Sweep(Canvas& canvas, const SweepLine& s) {
    // In locals: a store to a pixel may alias any int or pixel colour
    // reached through a reference.
    const std::ptrdiff_t along = Flat ? 1 : s.Stride, across = Flat ? s.Stride : 1;
    const int* const low = s.Low;
    const int* const high = s.High;
    const int a = s.A, width = Width ? Width : s.A + s.B + 1;
    const int first = s.First, steps = s.Steps, every = s.Every;
    const std::uint32_t rgb = s.Rgb;
    const int ahead = steps - (Flat ? LineAhead : SweepAhead); // steps that have one ahead
    for (int k0 = 0, marked = 0; k0 < steps; k0 += every) {
        const int k1 = std::min(k0 + every, steps);
        int drawn = 0; // at most the picture's pixels
        std::uint32_t* line = s.Line + k0 * along;
        for (int k = k0; k < k1; ++k, line += along) {
            // The brush's width, and a pixel more for each the line
            // drifts across under it.
            const int from = low[k] - a, count = width + high[k] - low[k];
            std::uint32_t* px = line + std::ptrdiff_t(from) * across;
            if constexpr (!Flat) {
                // Each step of a steep line is a row of its own, a whole
                // picture's width from the last: ask for the row a few
                // steps on, so that its line comes while these are written.
                if (k < ahead)
                    __builtin_prefetch(line + SweepAhead * along + (low[k + SweepAhead] - a), 1);
            } else {
                // A flat line's step is a column across a few rows; the
                // next line of each of those rows is a line's width of
                // steps on: one row of it asked for a step.
                const int row = (first + k) & (LineAhead - 1);
                if (row < width && k < ahead)
                    __builtin_prefetch(line + LineAhead +
                                           std::ptrdiff_t(low[k + LineAhead] - a + row) * across,
                                       1);
            }
            PutSpan<Xor, Width>(px, across, count, rgb);
            drawn += count;
        }
        // The minor coordinates only ever move one way along a line, so a
        // mark's box is bounded by its first and last steps.
        const int from = std::min(low[k0], low[k1 - 1]) - a;
        const int to = std::max(high[k0], high[k1 - 1]) - a + width;
        canvas.Mark(Flat ? RECT{first + k0, from, first + k1, to}
                         : RECT{from, first + k0, to, first + k1},
                    drawn, marked++ > 0);
    }
}

// The brush swept along a wide line whose every pixel lies inside the
// clip, with a copy or XOR pen: the same spans across the minor axis as
// the general loop below, and the same marks, without a clip test or a
// call a span. A hand across a big window is a thousand of them a tick.
// False, with nothing drawn, where the general loop has to do it.
// `minorAt`: the minor coordinates from lo - a - b to hi + a + b, the ends
// repeated beyond the points (see DrawLine).
bool SweepInside(Canvas& canvas, bool xMajor, const int* minorAt, int lo, int hi, int a, int b,
                 int major, int minor, std::uint32_t rgb) {
    if (canvas.Rop != R2_XORPEN && canvas.Rop != R2_COPYPEN)
        return false;
    // Step k, major position lo - a + k, has the points k .. k + a + b of
    // minorAt under its brush, the ends of that run its extremes.
    const int reach = a + b, steps = hi - lo + 1 + reach;
    const bool rising = minorAt[0] <= minorAt[steps - 1 + reach];
    SweepLine s{.Line = nullptr,
                .Stride = canvas.Stride,
                .Low = rising ? minorAt : minorAt + reach,
                .High = rising ? minorAt + reach : minorAt,
                .First = lo - a,
                .Steps = steps,
                .A = a,
                .B = b,
                .Every = StepsAMark(major, minor),
                .Rgb = rgb};
    const int m0 = std::min(s.Low[0], s.Low[steps - 1]) - a; // the minor extent
    const int m1 = std::max(s.High[0], s.High[steps - 1]) + b + 1;
    const RECT box = xMajor ? RECT{lo - a, m0, hi + b + 1, m1} : RECT{m0, lo - a, m1, hi + b + 1};
    const RECT& clip = canvas.Clip;
    if (box.left < clip.left || box.top < clip.top || box.right > clip.right ||
        box.bottom > clip.bottom)
        return false;
    s.Line = canvas.Bits + (xMajor ? s.First : std::ptrdiff_t(s.First) * canvas.Stride);
    const bool xorPen = canvas.Rop == R2_XORPEN;
    // A clock's hands are two pixels wide: their spans without a loop.
    if (a + b + 1 == 2) {
        if (xMajor)
            xorPen ? Sweep<true, true, 2>(canvas, s) : Sweep<true, false, 2>(canvas, s);
        else
            xorPen ? Sweep<false, true, 2>(canvas, s) : Sweep<false, false, 2>(canvas, s);
    } else {
        if (xMajor)
            xorPen ? Sweep<true, true, 0>(canvas, s) : Sweep<true, false, 0>(canvas, s);
        else
            xorPen ? Sweep<false, true, 0>(canvas, s) : Sweep<false, false, 0>(canvas, s);
    }
    return true;
}

} // namespace

void DrawLine(Canvas& canvas, int x0, int y0, int x1, int y1, int width, std::uint32_t rgb,
              int shorten) {
    int dx = std::abs(x1 - x0);
    int dy = std::abs(y1 - y0);
    int sx = x1 >= x0 ? 1 : -1;
    int sy = y1 >= y0 ? 1 : -1;
    bool xMajor = dx >= dy;
    int n = (xMajor ? dx : dy) - shorten; // points drawn: the end point is left out
    int major = xMajor ? dx : dy;         // steps along the major axis
    int minor = xMajor ? dy : dx;
    if (n <= 0)
        return;

    if (width <= 1) {
        // A frame is all straight lines: one span or column each, not a
        // call a pixel.
        if (dy == 0) {
            int last = x0 + sx * (n - 1);
            canvas.Span(y0, std::min(x0, last), std::max(x0, last) + 1, rgb);
            return;
        }
        if (dx == 0) {
            int last = y0 + sy * (n - 1);
            canvas.Column(x0, std::min(y0, last), std::max(y0, last) + 1, rgb);
            return;
        }
        int x = x0, y = y0;
        int err = 2 * minor - major;
        LineMarks marks(canvas, major, minor);
        for (int i = 0; i < n; ++i) {
            canvas.Span(y, x, x + 1, rgb);
            marks.Add(RECT{x, y, x + 1, y + 1});
            if (err > 0) {
                (xMajor ? y : x) += xMajor ? sy : sx;
                err -= 2 * major;
            }
            err += 2 * minor;
            (xMajor ? x : y) += xMajor ? sx : sy;
        }
        return;
    }

    int a = width / 2;       // brush reach before the point
    int b = (width - 1) / 2; // and after it
    int start = xMajor ? x0 : y0;
    int dir = xMajor ? sx : sy;
    int last = start + dir * (n - 1);
    int lo = std::min(start, last), hi = std::max(start, last);
    // Minor-axis coordinate of every point, in order of the major axis
    // whichever way the line runs (position q at reach + q - lo), with the
    // end points repeated `reach` times beyond each end: the sweep then
    // reads the run of points under its brush without clamping it to the
    // line. Then one span across the minor axis for each position along the
    // major axis, covering exactly the union of the brush squares
    // [p - a, p + b] of the points.
    const int reach = a + b;
    MinorAxis.resize(std::size_t(n + 2 * reach));
    {
        int* at = MinorAxis.data() + reach + (dir > 0 ? 0 : n - 1);
        int* const end = at + dir * n;
        int m = xMajor ? y0 : x0;
        const int step = xMajor ? sy : sx;
        int err = 2 * minor - major;
        for (; at != end; at += dir) {
            *at = m;
            if (err > 0) {
                m += step;
                err -= 2 * major;
            }
            err += 2 * minor;
        }
        std::fill_n(MinorAxis.begin(), reach, MinorAxis[std::size_t(reach)]);
        std::fill_n(MinorAxis.end() - reach, reach, MinorAxis[std::size_t(reach + n - 1)]);
    }
    if (SweepInside(canvas, xMajor, MinorAxis.data(), lo, hi, a, b, major, minor, rgb))
        return;
    LineMarks marks(canvas, major, minor);
    for (int p = lo - a; p <= hi + b; ++p) {
        // Points whose square covers position p: major coordinate in [p - b, p + a].
        int first = std::max(p - b, lo), final = std::min(p + a, hi);
        if (first > final)
            continue;
        int m0 = MinorAxis[std::size_t(reach + first - lo)];
        int m1 = MinorAxis[std::size_t(reach + final - lo)];
        int from = std::min(m0, m1) - a, to = std::max(m0, m1) + b + 1;
        if (xMajor) {
            canvas.Column(p, from, to, rgb);
            marks.Add(RECT{p, from, p + 1, to});
        } else {
            canvas.Span(p, from, to, rgb);
            marks.Add(RECT{from, p, to, p + 1});
        }
    }
}

void EllipseRows::Make(int width, int height) {
    Left.assign(std::size_t(std::max(height, 0)), 0);
    Right.assign(std::size_t(std::max(height, 0)), -1);
    if (width <= 0 || height <= 0)
        return;
    // Doubled coordinates around the centre: X = 2i + 1 - width, Y = 2j + 1 - height.
    // Pixel (i, j) is inside when X^2 H^2 + Y^2 W^2 <= W^2 H^2.
    __extension__ typedef __int128 Wide;
    Wide w2 = Wide(width) * width, h2 = Wide(height) * height;
    for (int j = 0; j < height; ++j) {
        Wide y = 2 * j + 1 - height;
        Wide room = w2 * (h2 - y * y); // X^2 H^2 may not exceed this
        auto fits = [&](Wide x) { return x * x * h2 <= room; };
        Wide x = Wide(std::sqrt(double(room) / double(h2)));
        while (fits(x + 1))
            ++x;
        while (x > 0 && !fits(x))
            --x;
        // X has the parity of width + 1.
        if (((x + width + 1) & 1) != 0)
            --x;
        if (x < 0)
            continue;
        Left[std::size_t(j)] = int((-x + width - 1) / 2);
        Right[std::size_t(j)] = int((x + width - 1) / 2);
    }
    // The middle row (two when the height is even) reaches both sides of the
    // box, as the top and bottom rows reach its middle: a flat ellipse whose
    // pixel centres fall short of its ends still spans its box.
    for (int j : {(height - 1) / 2, height / 2}) {
        Left[std::size_t(j)] = 0;
        Right[std::size_t(j)] = width - 1;
    }
}

void EllipseRows::Erode() {
    std::size_t rows = Left.size();
    std::vector<int>& l = Left;
    std::vector<int>& r = Right;
    int prevL = 0, prevR = -1; // the previous row before it was eroded
    for (std::size_t j = 0; j < rows; ++j) {
        int curL = l[j], curR = r[j];
        bool edge = j == 0 || j + 1 == rows;
        if (edge || curL > curR || prevL > prevR || l[j + 1] > r[j + 1]) {
            l[j] = 0;
            r[j] = -1;
        } else {
            l[j] = std::max({curL + 1, prevL, l[j + 1]});
            r[j] = std::min({curR - 1, prevR, r[j + 1]});
        }
        prevL = curL;
        prevR = curR;
    }
}

} // namespace win::gdi

#include "win/gdi/raster.h"

#include "win/gdi/pixelfill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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

void Canvas::Span(int y, int x0, int x1, std::uint32_t rgb) {
    if (y < Clip.top || y >= Clip.bottom)
        return;
    x0 = std::max(x0, Clip.left);
    x1 = std::min(x1, Clip.right);
    if (x0 >= x1)
        return;
    std::uint32_t* p = Bits + std::size_t(y) * Stride + x0;
    std::uint32_t* end = p + (x1 - x0);
    switch (Rop) {
    case R2_COPYPEN:
        FillPixels(p, std::size_t(end - p), rgb);
        break;
    case R2_XORPEN:
        for (; p != end; ++p)
            *p ^= rgb;
        break;
    case 11: // R2_NOP
        return;
    default:
        for (; p != end; ++p)
            *p = Rop2(Rop, rgb, *p);
    }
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
    for (int y = r.top; y < r.bottom; ++y, row += Stride) {
        if (Rop == R2_COPYPEN)
            FillPixels(row, n, rgb);
        else if (Rop == R2_XORPEN)
            for (std::size_t i = 0; i < n; ++i)
                row[i] ^= rgb;
        else
            for (std::size_t i = 0; i < n; ++i)
                row[i] = Rop2(Rop, rgb, row[i]);
    }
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

// The brush swept along a wide line whose every pixel lies inside the
// clip, with a copy or XOR pen: the same spans across the minor axis as
// the general loop below, and the same marks, without a clip test or a
// call a span. A hand across a big window is a thousand of them a tick.
// False, with nothing drawn, where the general loop has to do it.
bool SweepInside(Canvas& canvas, bool xMajor, int start, int dir, int lo, int hi, int a, int b,
                 int major, int minor, std::uint32_t rgb) {
    if (canvas.Rop != R2_XORPEN && canvas.Rop != R2_COPYPEN)
        return false;
    const int m0 = MinorAxis.front(), m1 = MinorAxis.back();
    const RECT box = xMajor ? RECT{lo - a, std::min(m0, m1) - a, hi + b + 1, std::max(m0, m1) + b + 1}
                            : RECT{std::min(m0, m1) - a, lo - a, std::max(m0, m1) + b + 1, hi + b + 1};
    const RECT& clip = canvas.Clip;
    if (box.left < clip.left || box.top < clip.top || box.right > clip.right ||
        box.bottom > clip.bottom)
        return false;
    // A span across the minor axis: down a column, or along a row.
    const std::ptrdiff_t acrossStep = xMajor ? canvas.Stride : 1;
    const bool xorPen = canvas.Rop == R2_XORPEN;
    // LineMarks' grouping, kept in locals: its members are ints, which a
    // store to a pixel may alias, and going through it cost 8% of a tick.
    const int every = StepsAMark(major, minor);
    int count = 0, marked = 0, groupStart = 0, groupLow = 0, groupHigh = 0;
    long drawn = 0;
    auto flush = [&](int end) {
        if (count == 0)
            return;
        canvas.Mark(xMajor ? RECT{groupStart, groupLow, end, groupHigh}
                           : RECT{groupLow, groupStart, groupHigh, end},
                    drawn, marked++ > 0);
        count = 0;
        drawn = 0;
    };
    const int* minorAt = MinorAxis.data();
    for (int p = lo - a; p <= hi + b; ++p) {
        const int first = std::max(p - b, lo), final = std::min(p + a, hi);
        const int e0 = minorAt[(first - start) * dir], e1 = minorAt[(final - start) * dir];
        const int from = std::min(e0, e1) - a, to = std::max(e0, e1) + b + 1;
        std::uint32_t* px = canvas.Bits +
                            (xMajor ? std::ptrdiff_t(from) * canvas.Stride + p
                                    : std::ptrdiff_t(p) * canvas.Stride + from);
        if (!xMajor && p + SweepAhead >= lo && p + SweepAhead <= hi) {
            // Each step of a steep line is a row of its own, a whole
            // picture's width from the last: ask for the row a few steps
            // on, so that its line comes while these are written.
            const int ahead = p + SweepAhead;
            __builtin_prefetch(canvas.Bits + std::ptrdiff_t(ahead) * canvas.Stride +
                                   (minorAt[(ahead - start) * dir] - a),
                               1);
        } else if (xMajor && p + LineAhead >= lo && p + LineAhead <= hi &&
                   (p & (LineAhead - 1)) <= a + b) {
            // A flat line's step is a column across a few rows; the next
            // line of each of those rows is a line's width of steps on:
            // one row of it asked for a step.
            const int ahead = p + LineAhead;
            const int row = minorAt[(ahead - start) * dir] - a + (p & (LineAhead - 1));
            __builtin_prefetch(canvas.Bits + std::ptrdiff_t(row) * canvas.Stride + ahead, 1);
        }
        if (xorPen)
            for (int k = from; k < to; ++k, px += acrossStep)
                *px ^= rgb;
        else
            for (int k = from; k < to; ++k, px += acrossStep)
                *px = rgb;
        if (count == 0) {
            groupStart = p;
            groupLow = from;
            groupHigh = to;
        } else {
            groupLow = std::min(groupLow, from);
            groupHigh = std::max(groupHigh, to);
        }
        drawn += to - from;
        if (++count >= every)
            flush(p + 1);
    }
    flush(hi + b + 1);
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

    // Minor-axis coordinate of every point, then one span across the minor
    // axis for each position along the major axis, covering exactly the
    // union of the brush squares [p - a, p + b] of the points.
    MinorAxis.resize(std::size_t(n));
    {
        int m = xMajor ? y0 : x0;
        int step = xMajor ? sy : sx;
        int err = 2 * minor - major;
        for (int i = 0; i < n; ++i) {
            MinorAxis[std::size_t(i)] = m;
            if (err > 0) {
                m += step;
                err -= 2 * major;
            }
            err += 2 * minor;
        }
    }
    int a = width / 2;       // brush reach before the point
    int b = (width - 1) / 2; // and after it
    int start = xMajor ? x0 : y0;
    int dir = xMajor ? sx : sy;
    int last = start + dir * (n - 1);
    int lo = std::min(start, last), hi = std::max(start, last);
    if (SweepInside(canvas, xMajor, start, dir, lo, hi, a, b, major, minor, rgb))
        return;
    LineMarks marks(canvas, major, minor);
    for (int p = lo - a; p <= hi + b; ++p) {
        // Points whose square covers position p: major coordinate in [p - b, p + a].
        int first = std::max(p - b, lo), final = std::min(p + a, hi);
        if (first > final)
            continue;
        int i0 = (first - start) * dir, i1 = (final - start) * dir;
        int m0 = MinorAxis[std::size_t(i0)], m1 = MinorAxis[std::size_t(i1)];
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

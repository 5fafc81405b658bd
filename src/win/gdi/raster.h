// The raster engine under GDI's drawing calls: spans, lines and ellipses on
// a surface, clipped, combined with the destination by a binary raster
// operation, and the bounding box of what was touched kept on the way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/gdi/objects.h"

namespace win::gdi {

// One drawing call's view of a context: device pixels of the surface
// throughout, which are the surface's own pixels unless it has a scale.
struct Canvas {
    std::uint32_t* Bits = nullptr;
    int Stride = 0; // pixels a row
    RECT Clip;      // within the surface
    POINT Origin;   // logical (0, 0)
    int Scale = 1;  // device pixels a logical pixel, each way
    int Rop = R2_COPYPEN;
    RECT Touched;            // device pixels, the bounding box of this call
    Damage* Sink = nullptr;  // the surface's damage, where it keeps one
    bool Quiet = false;      // Span and Column leave the marking to the caller

    // Records device pixels written: in the call's box, and, in program
    // pixels (every one partly written counts), in the surface's damage.
    // `drawn`: how many device pixels of `r` were written, if not all;
    // `continuing`: `r` goes on from the last mark (a line's next steps).
    void Mark(const RECT& r, long drawn = -1, bool continuing = false) {
        Touched = UnionRect(Touched, r);
        if (Sink)
            Sink->Add(Scale == 1 ? r
                                 : RECT{r.left / Scale, r.top / Scale,
                                        (r.right + Scale - 1) / Scale,
                                        (r.bottom + Scale - 1) / Scale},
                      drawn < 0 ? -1 : drawn / (long(Scale) * Scale), continuing);
    }

    // A rectangle of logical coordinates in device pixels.
    RECT Box(const RECT& logical) const {
        return RECT{logical.left * Scale + Origin.x, logical.top * Scale + Origin.y,
                    logical.right * Scale + Origin.x, logical.bottom * Scale + Origin.y};
    }

    void Span(int y, int x0, int x1, std::uint32_t rgb);   // [x0, x1) on row y
    void Column(int x, int y0, int y1, std::uint32_t rgb); // [y0, y1) on column x
    void Fill(RECT r, std::uint32_t rgb);
};

// Null when the context is not found or has nothing to draw on. With
// `reading`, a rectangle of the surface's pixels, only that part of the
// canvas is sure to hold what was drawn before (see Surface::BitsWithin).
bool OpenCanvas(DeviceContext& dc, Canvas& canvas, const RECT* reading = nullptr);
// Records what the call touched in the context and on its surface.
void CloseCanvas(DeviceContext& dc, const Canvas& canvas);

// Runs `draw` on the context now, or, on a surface that defers its drawing,
// keeps it with the context's state as it is now, to run on whatever part
// of the surface is read. `draw` must take everything it needs from the
// context it is given or from its own copies, never from handles that may
// be gone by then; `font` is the toolkit font it uses, if any.
// `covers`: what it sets whatever was there (Surface::Defer).
// `params`: the bytes of everything `draw` takes besides the context's
// origin, clip and raster operation (its points, its pen's and brush's
// colours and widths), which key what it draws (Surface::Keyer); empty for
// a drawing that cannot be keyed.
template <class Draw>
void DrawOn(DeviceContext& dc, Draw draw, int font = 0, RECT covers = RECT{},
            std::string params = {}) {
    if (dc.Target && dc.Target->DefersDrawing()) {
        Surface::Keyer key;
        if (!params.empty())
            key = [clip = dc.Clip, origin = dc.Origin, rop = dc.Rop,
                   params = std::move(params)](const RECT& within, std::string& k) {
                const RECT inside = IntersectRect(clip, within);
                if (IsEmpty(inside))
                    return true; // nothing drawn there
                const int head[] = {inside.left, inside.top, inside.right, inside.bottom,
                                    origin.x,    origin.y,   rop,          int(params.size())};
                k.append(reinterpret_cast<const char*>(head), sizeof head);
                k += params;
                return true;
            };
        dc.Target->Defer(
            [state = dc, draw](const RECT& within) mutable {
                DeviceContext now = state;
                now.Clip = IntersectRect(state.Clip, within);
                draw(now);
            },
            font, covers, std::move(key));
        return;
    }
    draw(dc);
}

// The bytes of plain values, for DrawOn's `params`.
template <class... Values>
std::string KeyBytes(const Values&... values) {
    std::string bytes;
    (bytes.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
    return bytes;
}

// A binary raster operation (R2_*) of pen and destination, on 0xRRGGBB.
inline std::uint32_t Rop2(int rop, std::uint32_t pen, std::uint32_t dst) {
    switch (rop) {
    case R2_COPYPEN:
        return pen;
    case R2_XORPEN:
        return pen ^ dst;
    default: {
        // R2_x - 1 is the truth table of the operation: bit (2 * pen + dst).
        unsigned table = unsigned(rop - 1);
        std::uint32_t r = 0;
        if (table & 1)
            r |= ~pen & ~dst;
        if (table & 2)
            r |= ~pen & dst;
        if (table & 4)
            r |= pen & ~dst;
        if (table & 8)
            r |= pen & dst;
        return r & 0xFFFFFF;
    }
    }
}

// A line of `width` pixels from (x0, y0) up to, not including, (x1, y1),
// surface coordinates. Width 1 is Bresenham's; wider lines sweep a square
// brush along it, every pixel set once, so XOR twice restores the picture.
// `shorten` leaves that many more points off the end: on a scaled canvas the
// end point is a block of device pixels, and none of it is drawn.
void DrawLine(Canvas& canvas, int x0, int y0, int x1, int y1, int width, std::uint32_t rgb,
              int shorten = 0);

// The rows of an ellipse filling a box of `width` x `height` pixels: for row
// j, columns Left[j]..Right[j] inclusive, relative to the box. Exact integer
// test of each pixel's centre, so symmetric in both axes.
struct EllipseRows {
    std::vector<int> Left;
    std::vector<int> Right;
    void Make(int width, int height);
    // Peels one ring of pixels off: those with a 4-neighbour outside.
    void Erode();
    bool Empty(int row) const { return Left[row] > Right[row]; }
};

} // namespace win::gdi

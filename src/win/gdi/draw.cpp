// Lines, rectangles, ellipses and fills, in logical coordinates of a context.
#include "win/gdi/gdi.h"
#include "win/gdi/raster.h"

#include <algorithm>
#include <cstdlib>

using namespace win::gdi;

namespace {

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
// Coordinates are 16-bit in the program; anything far beyond is a mistake,
// and would only cost time.
constexpr int CoordinateLimit = 1 << 20;

bool Sane(int v) {
    return v > -CoordinateLimit && v < CoordinateLimit;
}

struct Tools {
    const PenObject* Pen = nullptr;     // null: no outline
    const BrushObject* Brush = nullptr; // null: no fill
};

Tools ToolsOf(const DeviceContext& dc) {
    Tools tools;
    if (const PenObject* pen = FindPen(dc.Pen); pen && pen->Style != PS_NULL)
        tools.Pen = pen;
    if (const BrushObject* brush = FindBrush(dc.Brush); brush && brush->Style != BS_NULL)
        tools.Brush = brush;
    return tools;
}

// The box a shape's outline occupies: inside the bounding box for thin and
// inside-frame pens, centred on its edge pixels for wider solid ones.
RECT OutlineBox(const PenObject& pen, RECT box) {
    if (pen.Style == PS_INSIDEFRAME || pen.Width <= 1)
        return box;
    int before = pen.Width / 2, after = (pen.Width - 1) / 2;
    return RECT{box.left - before, box.top - before, box.right + after, box.bottom + after};
}

// Normalised, in surface coordinates.
RECT DeviceBox(const Canvas& canvas, int left, int top, int right, int bottom) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return RECT{left + canvas.Origin.x, top + canvas.Origin.y, right + canvas.Origin.x,
                bottom + canvas.Origin.y};
}

EllipseRows Outer, Inner;

} // namespace

BOOL LineTo(HDC handle, int x, int y) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !Sane(x) || !Sane(y))
        return FALSE;
    POINT from = dc->Position;
    dc->Position = POINT{x, y};
    Canvas canvas;
    Tools tools = ToolsOf(*dc);
    if (!tools.Pen || !OpenCanvas(*dc, canvas))
        return TRUE;
    DrawLine(canvas, from.x + canvas.Origin.x, from.y + canvas.Origin.y, x + canvas.Origin.x,
             y + canvas.Origin.y, tools.Pen->Width, tools.Pen->Rgb);
    CloseCanvas(*dc, canvas);
    return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !Sane(left) || !Sane(top) || !Sane(right) || !Sane(bottom))
        return FALSE;
    Canvas canvas;
    if (!OpenCanvas(*dc, canvas))
        return TRUE;
    Tools tools = ToolsOf(*dc);
    RECT box = DeviceBox(canvas, left, top, right, bottom);
    if (!tools.Pen) {
        // No outline: the fill stops one pixel short on the right and bottom.
        if (tools.Brush)
            canvas.Fill(RECT{box.left, box.top, box.right - 1, box.bottom - 1}, tools.Brush->Rgb);
        CloseCanvas(*dc, canvas);
        return TRUE;
    }
    RECT outer = OutlineBox(*tools.Pen, box);
    int w = tools.Pen->Width;
    RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
    bool hollow = !IsEmpty(inner);
    if (hollow && tools.Brush)
        canvas.Fill(inner, tools.Brush->Rgb);
    // The frame, each pixel once, so that XOR frames come off again.
    std::uint32_t pen = tools.Pen->Rgb;
    for (int y = outer.top; y < outer.bottom; ++y) {
        if (hollow && y >= inner.top && y < inner.bottom) {
            canvas.Span(y, outer.left, inner.left, pen);
            canvas.Span(y, inner.right, outer.right, pen);
        } else {
            canvas.Span(y, outer.left, outer.right, pen);
        }
    }
    CloseCanvas(*dc, canvas);
    return TRUE;
}

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !Sane(left) || !Sane(top) || !Sane(right) || !Sane(bottom))
        return FALSE;
    Canvas canvas;
    if (!OpenCanvas(*dc, canvas))
        return TRUE;
    Tools tools = ToolsOf(*dc);
    RECT box = DeviceBox(canvas, left, top, right, bottom);
    if (!tools.Pen) {
        // As with rectangles, the fill alone is one pixel smaller right and bottom.
        if (tools.Brush) {
            Outer.Make(box.right - box.left - 1, box.bottom - box.top - 1);
            for (std::size_t j = 0; j < Outer.Left.size(); ++j)
                if (!Outer.Empty(int(j)))
                    canvas.Span(box.top + int(j), box.left + Outer.Left[j],
                                box.left + Outer.Right[j] + 1, tools.Brush->Rgb);
        }
        CloseCanvas(*dc, canvas);
        return TRUE;
    }
    RECT outer = OutlineBox(*tools.Pen, box);
    Outer.Make(outer.right - outer.left, outer.bottom - outer.top);
    Inner = Outer;
    for (int i = 0; i < tools.Pen->Width; ++i)
        Inner.Erode();
    std::uint32_t pen = tools.Pen->Rgb;
    for (std::size_t j = 0; j < Outer.Left.size(); ++j) {
        if (Outer.Empty(int(j)))
            continue;
        int y = outer.top + int(j);
        int x0 = outer.left + Outer.Left[j], x1 = outer.left + Outer.Right[j] + 1;
        if (Inner.Empty(int(j))) {
            canvas.Span(y, x0, x1, pen);
            continue;
        }
        int i0 = outer.left + Inner.Left[j], i1 = outer.left + Inner.Right[j] + 1;
        canvas.Span(y, x0, i0, pen);
        if (tools.Brush)
            canvas.Span(y, i0, i1, tools.Brush->Rgb);
        canvas.Span(y, i1, x1, pen);
    }
    CloseCanvas(*dc, canvas);
    return TRUE;
}

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    DeviceContext* dc = FindDC(handle);
    const BrushObject* brush = FindBrush(brushHandle);
    if (!dc || !rect || !brush)
        return 0;
    Canvas canvas;
    if (brush->Style == BS_NULL || !OpenCanvas(*dc, canvas))
        return 1;
    canvas.Rop = R2_COPYPEN; // a fill ignores the context's raster operation
    canvas.Fill(DeviceBox(canvas, rect->left, rect->top, rect->right, rect->bottom), brush->Rgb);
    CloseCanvas(*dc, canvas);
    return 1;
}

COLORREF GetPixel(HDC handle, int x, int y) {
    DeviceContext* dc = FindDC(handle);
    Canvas canvas;
    if (!dc || !OpenCanvas(*dc, canvas))
        return CLR_INVALID;
    x += canvas.Origin.x;
    y += canvas.Origin.y;
    if (x < canvas.Clip.left || x >= canvas.Clip.right || y < canvas.Clip.top ||
        y >= canvas.Clip.bottom)
        return CLR_INVALID;
    return ToColorRef(canvas.Bits[std::size_t(y) * canvas.Stride + x]);
}

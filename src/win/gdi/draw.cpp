// Lines, rectangles, ellipses and fills, in logical coordinates of a context.
#include "win/gdi/gdi.h"
#include "win/gdi/raster.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

using namespace win::gdi;

namespace {

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
// Coordinates are 16-bit in the program; anything far beyond is a mistake,
// and would only cost time.
constexpr int CoordinateLimit = 1 << 20;

bool Sane(int v) {
    return v > -CoordinateLimit && v < CoordinateLimit;
}

// Copies, not handles: drawing kept for later must not depend on objects
// the program may delete before it is done.
struct Tools {
    std::optional<PenObject> Pen;     // none: no outline
    std::optional<BrushObject> Brush; // none: no fill
};

Tools ToolsOf(const DeviceContext& dc) {
    Tools tools;
    if (const PenObject* pen = FindPen(dc.Pen); pen && pen->Style != PS_NULL)
        tools.Pen = *pen;
    if (const BrushObject* brush = FindBrush(dc.Brush); brush && brush->Style != BS_NULL)
        tools.Brush = *brush;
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

// A rectangle of logical coordinates in the surface's own pixels.
RECT Program(const DeviceContext& dc, const RECT& logical) {
    return RECT{logical.left + dc.Origin.x, logical.top + dc.Origin.y,
                logical.right + dc.Origin.x, logical.bottom + dc.Origin.y};
}

// Normalised, still logical.
RECT NormalBox(int left, int top, int right, int bottom) {
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    return RECT{left, top, right, bottom};
}

// The device pixel a pen of `width` is centred on for logical coordinate
// `v`, so that its square brush, `scale` times as wide, covers exactly the
// device pixels of the logical brush. On an unscaled canvas, v itself.
int PenCentre(int v, int origin, int width, int scale) {
    int w = std::max(width, 1);
    return v * scale + origin - scale * (w / 2) + (w * scale) / 2;
}

EllipseRows Outer, Inner;

void DrawRectangle(DeviceContext& dc, const RECT& box, const Tools& tools);
void DrawEllipse(DeviceContext& dc, const RECT& logicalBox, const Tools& tools);

} // namespace

BOOL LineTo(HDC handle, int x, int y) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !Sane(x) || !Sane(y))
        return FALSE;
    POINT from = dc->Position;
    dc->Position = POINT{x, y};
    Tools tools = ToolsOf(*dc);
    if (!tools.Pen)
        return TRUE;
    DrawOn(*dc, [from, x, y, pen = *tools.Pen](DeviceContext& d) {
        Canvas canvas;
        if (!OpenCanvas(d, canvas))
            return;
        int s = canvas.Scale, w = pen.Width;
        DrawLine(canvas, PenCentre(from.x, canvas.Origin.x, w, s),
                 PenCentre(from.y, canvas.Origin.y, w, s), PenCentre(x, canvas.Origin.x, w, s),
                 PenCentre(y, canvas.Origin.y, w, s), s == 1 ? w : std::max(w, 1) * s, pen.Rgb,
                 s - 1);
        CloseCanvas(d, canvas);
    }, 0, RECT{}, KeyBytes('L', from, x, y, tools.Pen->Style, tools.Pen->Width, tools.Pen->Rgb));
    return TRUE;
}

BOOL Rectangle(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !Sane(left) || !Sane(top) || !Sane(right) || !Sane(bottom))
        return FALSE;
    const RECT box = NormalBox(left, top, right, bottom);
    const Tools tools = ToolsOf(*dc);
    // A plain fill, the face's background, sets every pixel of its box.
    RECT covers{};
    if (!tools.Pen && tools.Brush && dc->Rop == R2_COPYPEN)
        covers = IntersectRect(
            Program(*dc, RECT{box.left, box.top, box.right - 1, box.bottom - 1}), dc->Clip);
    const int pen[] = {tools.Pen ? 1 : 0, tools.Pen ? tools.Pen->Style : 0,
                       tools.Pen ? tools.Pen->Width : 0, tools.Pen ? int(tools.Pen->Rgb) : 0};
    const int brush[] = {tools.Brush ? 1 : 0, tools.Brush ? int(tools.Brush->Style) : 0,
                         tools.Brush ? int(tools.Brush->Rgb) : 0};
    DrawOn(*dc, [box, tools](DeviceContext& d) { DrawRectangle(d, box, tools); }, 0, covers,
           KeyBytes('R', box, pen, brush));
    return TRUE;
}

namespace {

void DrawRectangle(DeviceContext& dc, const RECT& box, const Tools& tools) {
    Canvas canvas;
    if (!OpenCanvas(dc, canvas))
        return;
    if (!tools.Pen) {
        // No outline: the fill stops one pixel short on the right and bottom.
        if (tools.Brush)
            canvas.Fill(canvas.Box(RECT{box.left, box.top, box.right - 1, box.bottom - 1}),
                        tools.Brush->Rgb);
        CloseCanvas(dc, canvas);
        return;
    }
    RECT logicalOuter = OutlineBox(*tools.Pen, box);
    int w = tools.Pen->Width;
    RECT logicalInner{logicalOuter.left + w, logicalOuter.top + w, logicalOuter.right - w,
                      logicalOuter.bottom - w};
    bool hollow = !IsEmpty(logicalInner);
    RECT outer = canvas.Box(logicalOuter), inner = canvas.Box(logicalInner);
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
    CloseCanvas(dc, canvas);
}

} // namespace

BOOL Ellipse(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !Sane(left) || !Sane(top) || !Sane(right) || !Sane(bottom))
        return FALSE;
    DrawOn(*dc, [box = NormalBox(left, top, right, bottom),
                 tools = ToolsOf(*dc)](DeviceContext& d) { DrawEllipse(d, box, tools); });
    return TRUE;
}

namespace {

void DrawEllipse(DeviceContext& dc, const RECT& logicalBox, const Tools& tools) {
    Canvas canvas;
    if (!OpenCanvas(dc, canvas))
        return;
    RECT box = canvas.Box(logicalBox);
    int s = canvas.Scale;
    if (!tools.Pen) {
        // As with rectangles, the fill alone is one pixel smaller right and bottom.
        if (tools.Brush) {
            Outer.Make(box.right - box.left - s, box.bottom - box.top - s);
            for (std::size_t j = 0; j < Outer.Left.size(); ++j)
                if (!Outer.Empty(int(j)))
                    canvas.Span(box.top + int(j), box.left + Outer.Left[j],
                                box.left + Outer.Right[j] + 1, tools.Brush->Rgb);
        }
        CloseCanvas(dc, canvas);
        return;
    }
    RECT outer = canvas.Box(OutlineBox(*tools.Pen, logicalBox));
    Outer.Make(outer.right - outer.left, outer.bottom - outer.top);
    Inner = Outer;
    for (int i = 0; i < tools.Pen->Width * s; ++i)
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
    CloseCanvas(dc, canvas);
}

} // namespace

int FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    DeviceContext* dc = FindDC(handle);
    const BrushObject* brush = FindBrush(brushHandle);
    if (!dc || !rect || !brush)
        return 0;
    if (brush->Style == BS_NULL)
        return 1;
    const RECT box = NormalBox(rect->left, rect->top, rect->right, rect->bottom);
    DrawOn(*dc, [box, rgb = brush->Rgb](DeviceContext& d) {
        Canvas canvas;
        if (!OpenCanvas(d, canvas))
            return;
        canvas.Rop = R2_COPYPEN; // a fill ignores the context's raster operation
        canvas.Fill(canvas.Box(box), rgb);
        CloseCanvas(d, canvas);
    }, 0, IntersectRect(Program(*dc, box), dc->Clip));
    return 1;
}

COLORREF GetPixel(HDC handle, int x, int y) {
    DeviceContext* dc = FindDC(handle);
    Canvas canvas;
    if (!dc || !OpenCanvas(*dc, canvas))
        return CLR_INVALID;
    x = x * canvas.Scale + canvas.Origin.x;
    y = y * canvas.Scale + canvas.Origin.y;
    if (x < canvas.Clip.left || x >= canvas.Clip.right || y < canvas.Clip.top ||
        y >= canvas.Clip.bottom)
        return CLR_INVALID;
    return ToColorRef(canvas.Bits[std::size_t(y) * canvas.Stride + x]);
}

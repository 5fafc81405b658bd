// Device contexts: memory contexts with their bitmaps, contexts on a
// window's surface, and the drawing state they carry.
#include "win/gdi/objects.h"

#include "win/gdi/gdi.h"
#include "win/kernel/warn.h"

namespace win::gdi {
namespace {

// Bigger than any screen; keeps a wild size from taking all memory.
constexpr int MaxBitmapSide = 16384;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// A bitmap made for a context has the scale of what the context draws on,
// so that copying between the two moves device pixels one for one.
int ScaleOf(const DeviceContext* dc) {
    return dc && dc->Target ? dc->Target->Scale() : 1;
}

} // namespace

HDC CreateSurfaceDC(Surface* surface, POINT origin, RECT clip) {
    if (!surface)
        return nullptr;
    DeviceContext dc;
    dc.Target = surface;
    dc.Origin = origin;
    dc.Clip = dc.OpenClip = clip;
    return AddDC(dc);
}

RECT ReleaseSurfaceDC(HDC handle) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || dc->Memory)
        return RECT{};
    RECT touched = dc->Touched;
    RemoveDC(handle);
    // Every paint ends here: a pool's old storage goes without a timer.
    TrimBitmapPool();
    return touched;
}

} // namespace win::gdi

using namespace win::gdi;

HDC CreateCompatibleDC(HDC compatible) {
    const DeviceContext* other = compatible ? FindDC(compatible) : nullptr;
    if (compatible && !other)
        return nullptr;
    // A memory context is born holding a bitmap of its own, 1 x 1, which is
    // what SelectObject hands back when the program's bitmap goes in.
    BitmapObject own;
    own.Pixels = std::make_unique<Surface>(1, 1, 0x000000, ScaleOf(other));
    own.OwnedByDC = true;
    Surface* pixels = own.Pixels.get();
    HBITMAP bitmap = AddBitmap(std::move(own));
    DeviceContext dc;
    dc.Memory = true;
    dc.Target = pixels;
    dc.Bitmap = bitmap;
    dc.OwnBitmap = bitmap;
    dc.Clip = dc.OpenClip = RECT{0, 0, 1, 1};
    return AddDC(std::move(dc));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    const DeviceContext* context = FindDC(dc);
    if (!context)
        return nullptr;
    if (width < 0 || height < 0 || width > MaxBitmapSide || height > MaxBitmapSide) {
        win::kernel::WarnBadArgument("CreateCompatibleBitmap", "%d x %d is no bitmap size", width,
                                     height);
        return nullptr;
    }
    // An empty size still makes a bitmap, of one pixel, as it always has.
    if (width == 0 || height == 0)
        width = height = 1;
    BitmapObject bitmap;
    const int scale = ScaleOf(context);
    bitmap.Pixels = ReusedBitmap(width, height, scale);
    if (!bitmap.Pixels) {
        bitmap.Pixels = std::make_unique<Surface>(width, height, 0x000000, scale);
        // Pictures are composed on memory bitmaps and copied out in parts.
        bitmap.Pixels->DeferDrawing();
    }
    return AddBitmap(std::move(bitmap));
}

BOOL DeleteDC(HDC handle) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !dc->Memory) // a window's context goes back through ReleaseDC
        return FALSE;
    RemoveDC(handle);
    return TRUE;
}

int SetROP2(HDC handle, int mode) {
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return 0;
    if (mode < R2_BLACK || mode > 16) {
        win::kernel::WarnBadArgument("SetROP2", "%d is no drawing mode", mode);
        return 0;
    }
    int previous = dc->Rop;
    dc->Rop = mode;
    return previous;
}

int GetROP2(HDC handle) {
    DeviceContext* dc = FindDC(handle);
    return dc ? dc->Rop : 0;
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return CLR_INVALID;
    COLORREF previous = ToColorRef(dc->TextRgb);
    dc->TextRgb = ToRgb(color);
    return previous;
}

int SetBkMode(HDC handle, int mode) {
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return 0;
    if (mode != TRANSPARENT && mode != OPAQUE) {
        win::kernel::WarnBadArgument("SetBkMode", "%d is no background mode", mode);
        return 0;
    }
    int previous = dc->BkMode;
    dc->BkMode = mode;
    return previous;
}

COLORREF SetBkColor(HDC handle, COLORREF color) {
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return CLR_INVALID;
    COLORREF previous = ToColorRef(dc->BkRgb);
    dc->BkRgb = ToRgb(color);
    return previous;
}

int IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return ERROR;
    const RECT r{left + dc->Origin.x, top + dc->Origin.y, right + dc->Origin.x,
                 bottom + dc->Origin.y};
    dc->Clip = IntersectRect(dc->Clip, r);
    return IsEmpty(dc->Clip) ? NULLREGION : SIMPLEREGION;
}

int SelectClipRgn(HDC handle, HRGN region) {
    DeviceContext* dc = FindDC(handle);
    // FIXME: no regions are made here; only NULL, which lifts the program's clip.
    if (!dc || region)
        return ERROR;
    dc->Clip = dc->OpenClip;
    return IsEmpty(dc->Clip) ? NULLREGION : SIMPLEREGION;
}

DWORD MoveTo(HDC handle, int x, int y) {
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return 0;
    POINT previous = dc->Position;
    dc->Position = POINT{x, y};
    return DWORD(MAKELONG(WORD(previous.x), WORD(previous.y)));
}

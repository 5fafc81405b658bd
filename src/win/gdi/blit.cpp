// BitBlt: copying a rectangle of pixels between two contexts.
#include "win/gdi/gdi.h"
#include "win/gdi/raster.h"

#include <algorithm>
#include <cstring>

using namespace win::gdi;

BOOL BitBlt(HDC destHandle, int x, int y, int width, int height, HDC srcHandle, int srcX, int srcY,
            DWORD rop) {
    // FIXME: only SRCCOPY; no caller needs another operation.
    DeviceContext* dest = FindDC(destHandle);
    DeviceContext* src = FindDC(srcHandle);
    if (!dest || !src || rop != SRCCOPY || width < 0 || height < 0)
        return FALSE;
    Canvas to, from;
    if (!OpenCanvas(*dest, to) || !OpenCanvas(*src, from))
        return TRUE;
    // Both rectangles in surface coordinates, then cut down to what lies
    // inside the destination's clip and the source's.
    int dx = x + to.Origin.x, dy = y + to.Origin.y;
    int sx = srcX + from.Origin.x, sy = srcY + from.Origin.y;
    RECT area{dx, dy, dx + width, dy + height};
    area = IntersectRect(area, to.Clip);
    RECT srcClipInDest{from.Clip.left - sx + dx, from.Clip.top - sy + dy, from.Clip.right - sx + dx,
                       from.Clip.bottom - sy + dy};
    area = IntersectRect(area, srcClipInDest);
    if (IsEmpty(area))
        return TRUE;
    int w = area.right - area.left;
    int rows = area.bottom - area.top;
    int srcLeft = area.left - dx + sx, srcTop = area.top - dy + sy;
    // Within one surface the rows may overlap: copy them in the safe order.
    bool upward = to.Bits == from.Bits && area.top > srcTop;
    for (int i = 0; i < rows; ++i) {
        int row = upward ? rows - 1 - i : i;
        std::uint32_t* d = to.Bits + std::size_t(area.top + row) * to.Stride + area.left;
        const std::uint32_t* s = from.Bits + std::size_t(srcTop + row) * from.Stride + srcLeft;
        std::memmove(d, s, std::size_t(w) * sizeof(std::uint32_t));
    }
    to.Touched = area;
    CloseCanvas(*dest, to);
    return TRUE;
}

// The pixel image behind every device context: a window's retained image,
// an icon, or a memory bitmap. The layer between GDI and USER, not for the
// program.
#pragma once

#include <cstdint>
#include <vector>

#include "win/types.h"

namespace win::gdi {

// Pixels are 0x00RRGGBB, rows top to bottom, which is the layout a
// QImage::Format_RGB32 can wrap without a copy.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height, std::uint32_t fill = 0xFFFFFF);

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    std::uint32_t* Bits() { return Pixels_.data(); }
    const std::uint32_t* Bits() const { return Pixels_.data(); }
    // Keeps what overlaps the old size; new pixels get the fill.
    void Resize(int width, int height, std::uint32_t fill = 0xFFFFFF);

    std::uint32_t Pixel(int x, int y) const; // 0 outside
    void SetPixel(int x, int y, std::uint32_t rgb);

    // The bounding rectangle of everything drawn since the last TakeDirty.
    void Touch(const RECT& rect);
    RECT TakeDirty();
    bool IsDirty() const { return DirtyRect_.right > DirtyRect_.left; }

private:
    int Width_ = 0;
    int Height_ = 0;
    std::vector<std::uint32_t> Pixels_;
    RECT DirtyRect_{};
};

constexpr std::uint32_t ToRgb(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF ToColorRef(std::uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// A context that draws onto a surface it does not own: logical (0, 0) lands
// on `origin`, and nothing outside `clip` (surface coordinates) is touched.
HDC CreateSurfaceDC(Surface* surface, POINT origin, RECT clip);
// Deletes such a context and returns the rectangle it touched (surface
// coordinates; empty when nothing was drawn).
RECT ReleaseSurfaceDC(HDC dc);

// A solid brush that lives for the whole run, like a stock object: never
// deleted and never counted as live (the system colour brushes).
HBRUSH CreatePermanentBrush(COLORREF color);

} // namespace win::gdi

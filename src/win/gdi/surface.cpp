#include "win/gdi/surface.h"

#include <algorithm>

namespace win::gdi {

Surface::Surface(int width, int height, std::uint32_t fill)
    : Width_(std::max(width, 0)), Height_(std::max(height, 0)),
      Pixels_(std::size_t(Width_) * std::size_t(Height_), fill) {}

void Surface::Resize(int width, int height, std::uint32_t fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width_ && height == Height_)
        return;
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), fill);
    int keepWidth = std::min(width, Width_);
    int keepHeight = std::min(height, Height_);
    for (int y = 0; y < keepHeight; ++y)
        std::copy_n(Pixels_.data() + std::size_t(y) * Width_, keepWidth,
                    pixels.data() + std::size_t(y) * width);
    Pixels_ = std::move(pixels);
    Width_ = width;
    Height_ = height;
    DirtyRect_ = RECT{std::max(0, std::min(DirtyRect_.left, width)),
                      std::max(0, std::min(DirtyRect_.top, height)),
                      std::min(DirtyRect_.right, width), std::min(DirtyRect_.bottom, height)};
    if (DirtyRect_.right <= DirtyRect_.left || DirtyRect_.bottom <= DirtyRect_.top)
        DirtyRect_ = RECT{};
}

std::uint32_t Surface::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width_ || y >= Height_)
        return 0;
    return Pixels_[std::size_t(y) * Width_ + x];
}

void Surface::SetPixel(int x, int y, std::uint32_t rgb) {
    if (x < 0 || y < 0 || x >= Width_ || y >= Height_)
        return;
    Pixels_[std::size_t(y) * Width_ + x] = rgb;
}

void Surface::Touch(const RECT& rect) {
    RECT r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, Width_),
           std::min(rect.bottom, Height_)};
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    if (!IsDirty()) {
        DirtyRect_ = r;
        return;
    }
    DirtyRect_.left = std::min(DirtyRect_.left, r.left);
    DirtyRect_.top = std::min(DirtyRect_.top, r.top);
    DirtyRect_.right = std::max(DirtyRect_.right, r.right);
    DirtyRect_.bottom = std::max(DirtyRect_.bottom, r.bottom);
}

RECT Surface::TakeDirty() {
    RECT r = DirtyRect_;
    DirtyRect_ = RECT{};
    return r;
}

} // namespace win::gdi

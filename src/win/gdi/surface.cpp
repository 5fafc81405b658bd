#include "win/gdi/surface.h"

#include <algorithm>

namespace win::gdi {

Surface::Surface(int width, int height, std::uint32_t fill, int scale)
    : Width_(std::max(width, 0)), Height_(std::max(height, 0)),
      Scale_(std::clamp(scale, 1, MaxSurfaceScale)) {
    const std::size_t count = std::size_t(DeviceWidth()) * std::size_t(DeviceHeight());
    // Black, as every new bitmap is, clears as one memset rather than a
    // loop over the pixels.
    if (fill == 0)
        Pixels_.resize(count);
    else
        Pixels_.assign(count, fill);
}

Surface::Surface(const Surface& other)
    : Width_(other.Width_), Height_(other.Height_), Scale_(other.Scale_), Defers_(other.Defers_),
      Pixels_((other.RealizeAll(), other.Pixels_)), DirtyRect_(other.DirtyRect_) {}

Surface::Surface(Surface&& other) noexcept
    : Width_(other.Width_), Height_(other.Height_), Scale_(other.Scale_), Defers_(other.Defers_),
      Pixels_((other.RealizeAll(), std::move(other.Pixels_))), DirtyRect_(other.DirtyRect_) {}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) {
        Surface copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this == &other)
        return *this;
    Forget();
    other.RealizeAll();
    Width_ = other.Width_;
    Height_ = other.Height_;
    Scale_ = other.Scale_;
    Defers_ = other.Defers_;
    Pixels_ = std::move(other.Pixels_);
    DirtyRect_ = other.DirtyRect_;
    return *this;
}

Surface::~Surface() {
    Forget();
}

std::uint32_t* Surface::Bits() {
    RealizeAll();
    return Pixels_.data();
}

const std::uint32_t* Surface::Bits() const {
    RealizeAll();
    return Pixels_.data();
}

const std::uint32_t* Surface::BitsWithin(const RECT& area) const {
    Realize(area);
    return Pixels_.data();
}

void Surface::Resize(int width, int height, std::uint32_t fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width_ && height == Height_)
        return;
    RealizeAll();
    int s = Scale_;
    std::vector<std::uint32_t> pixels(std::size_t(width * s) * std::size_t(height * s), fill);
    int keepWidth = std::min(width, Width_) * s;
    int keepHeight = std::min(height, Height_) * s;
    for (int y = 0; y < keepHeight; ++y)
        std::copy_n(Pixels_.data() + std::size_t(y) * DeviceWidth(), keepWidth,
                    pixels.data() + std::size_t(y) * (width * s));
    Pixels_ = std::move(pixels);
    Width_ = width;
    Height_ = height;
    DirtyRect_ = RECT{std::max(0, std::min(DirtyRect_.left, width)),
                      std::max(0, std::min(DirtyRect_.top, height)),
                      std::min(DirtyRect_.right, width), std::min(DirtyRect_.bottom, height)};
    if (DirtyRect_.right <= DirtyRect_.left || DirtyRect_.bottom <= DirtyRect_.top)
        DirtyRect_ = RECT{};
}

void Surface::SetScale(int scale) {
    scale = std::clamp(scale, 1, MaxSurfaceScale);
    if (scale == Scale_)
        return;
    RealizeAll();
    int w = Width_ * scale, h = Height_ * scale;
    std::vector<std::uint32_t> pixels(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[std::size_t(y) * w + x] = DevicePixel(x * Scale_ / scale, y * Scale_ / scale);
    Pixels_ = std::move(pixels);
    Scale_ = scale;
}

std::uint32_t Surface::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width_ || y >= Height_)
        return 0;
    return Bits()[std::size_t(y * Scale_) * DeviceWidth() + x * Scale_];
}

void Surface::SetPixel(int x, int y, std::uint32_t rgb) {
    if (x < 0 || y < 0 || x >= Width_ || y >= Height_)
        return;
    RealizeAll();
    for (int j = 0; j < Scale_; ++j)
        std::fill_n(Pixels_.data() + std::size_t(y * Scale_ + j) * DeviceWidth() + x * Scale_,
                    Scale_, rgb);
}

std::uint32_t Surface::DevicePixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= DeviceWidth() || y >= DeviceHeight())
        return 0;
    return Bits()[std::size_t(y) * DeviceWidth() + x];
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

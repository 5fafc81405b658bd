/*
 * Holds a picture's pixels and hands them out, first carrying out whatever work on them was put
 * off. Anything that reads or rebuilds the whole picture goes through RealizeAll before it touches
 * Pixels_, while BitsWithin asks Realize for one area only. Base then picks the storage, the full
 * picture or a single kept part. Reads through const members can therefore still change the
 * mutable state. Sizes are program pixels, and multiplying by Scale_ gives positions in storage.
 */
#include "win/gdi/surface.h"

#include <algorithm>
#include <cstdint>

namespace win::gdi {

Surface::Surface(int width, int height, std::uint32_t fill, int scale)
    : Width_(std::max(width, 0)), Height_(std::max(height, 0)),
      Scale_(std::clamp(scale, 1, MaxSurfaceScale)) {
    const std::size_t count = std::size_t(DeviceWidth()) * std::size_t(DeviceHeight());
    // Black, as every new bitmap is, is the storage as it comes: nothing is
    // written until something is drawn.
    Blank_ = fill == 0;
    if (fill == 0)
        Pixels_.resize(count);
    else
        Pixels_.assign(count, fill);
}

void Surface::DeferDrawing() {
    Defers_ = true;
    // Read a part at a time, and only that part is ever drawn.
    KeepPagesSmall(Pixels_.data(), Pixels_.size() * sizeof(std::uint32_t));
}

// The comma expression finishes the source's drawing before its pixels are copied. Damage_ is
// declared after Pixels_, so it is initialised later and includes any damage that finishing added.
// The new surface has no part kept on its own.
Surface::Surface(const Surface& other)
    : Width_(other.Width_), Height_(other.Height_), Scale_(other.Scale_), Defers_(other.Defers_),
      Pixels_((other.RealizeAll(), other.Pixels_)), Damage_(other.Damage_) {}

Surface::Surface(Surface&& other) noexcept
    : Width_(other.Width_), Height_(other.Height_), Scale_(other.Scale_), Defers_(other.Defers_),
      Pixels_((other.RealizeAll(), std::move(other.Pixels_))), Damage_(other.Damage_) {}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) {
        // The copy is built in full first, so a failed allocation leaves this surface as it was.
        Surface copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this == &other)
        return *this;
    Forget();
    // Must come before the pixels and the damage are taken, since it may alter both.
    other.RealizeAll();
    Width_ = other.Width_;
    Height_ = other.Height_;
    Scale_ = other.Scale_;
    Defers_ = other.Defers_;
    Pixels_ = std::move(other.Pixels_);
    Damage_ = other.Damage_;
    Stale_ = false;
    return *this;
}

Surface::~Surface() {
    Forget();
}

std::uint32_t* Surface::Bits() {
    RealizeAll();
    return Base();
}

const std::uint32_t* Surface::Bits() const {
    RealizeAll();
    return Base();
}

// Realize may change which storage is in use, so Base is asked afterwards, and a caller should
// read Stride() after this call too.
const std::uint32_t* Surface::BitsWithin(const RECT& area) const {
    Realize(area);
    return Base();
}

std::uint32_t* Surface::Base() const {
    if (BandStride_ == 0)
        return Pixels_.data();
    // The part's first pixel is at its place in the whole: Base + y * Stride
    // + x finds any pixel of the part, and no other is read.
    const std::size_t before =
        std::size_t(BandArea_.top) * Scale_ * std::size_t(BandStride_) +
        std::size_t(BandArea_.left) * Scale_;
    // With scale 2, a part at left 30, top 10 and a stride of 100, `before` is 10 * 2 * 100 + 30 *
    // 2 = 2060, so device pixel (60, 20) lands on Band_[0]. The subtraction is done on integers
    // because the result points ahead of Band_'s own storage.
    return reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uintptr_t>(Band_.data()) -
                                            before * sizeof(std::uint32_t));
}

void Surface::Resize(int width, int height, std::uint32_t fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width_ && height == Height_)
        return;
    // Done while Width_ and Height_ still describe the old rows, which the copy below also relies
    // on.
    RealizeAll();
    int s = Scale_;
    PixelVector pixels(std::size_t(width * s) * std::size_t(height * s), fill);
    int keepWidth = std::min(width, Width_) * s;
    int keepHeight = std::min(height, Height_) * s;
    for (int y = 0; y < keepHeight; ++y)
        std::copy_n(Pixels_.data() + std::size_t(y) * DeviceWidth(), keepWidth,
                    pixels.data() + std::size_t(y) * (width * s));
    Pixels_ = std::move(pixels);
    Width_ = width;
    Height_ = height;
}

void Surface::SetScale(int scale) {
    scale = std::clamp(scale, 1, MaxSurfaceScale);
    if (scale == Scale_)
        return;
    RealizeAll();
    int w = Width_ * scale, h = Height_ * scale;
    PixelVector pixels(std::size_t(w) * std::size_t(h));
    // Going from scale 2 to 3, new columns 3, 4 and 5 read old columns 2, 2 and 3, all within
    // program pixel 1. DevicePixel uses Scale_, so that changes only after the loop.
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

// Records no damage; a caller that wants the change reported calls Touch.
void Surface::SetPixel(int x, int y, std::uint32_t rgb) {
    if (x < 0 || y < 0 || x >= Width_ || y >= Height_)
        return;
    RealizeAll();
    // At scale 2 and width 10, pixel (3, 1) fills indexes 46 and 47, then 66 and 67.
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
    if (!Defers_)
        Damage_.Add(rect);
}

RECT Surface::TakeDirty() {
    // An empty box is replaced by the next rectangle rather than joined with it, which keeps (0,
    // 0) out of the result. {2, 3, 5, 6} and {4, 1, 9, 4} give {2, 1, 9, 6}; no damage gives an
    // empty rectangle.
    RECT box{};
    for (const RECT& r : TakeDamage())
        box = box.right > box.left ? RECT{std::min(box.left, r.left), std::min(box.top, r.top),
                                          std::max(box.right, r.right),
                                          std::max(box.bottom, r.bottom)}
                                   : r;
    return box;
}

} // namespace win::gdi

// Filling a row of pixels with one colour. The compiler leaves a plain
// loop over 32-bit pixels a pixel at a time; the C library's wide-character
// fill writes the same 32-bit values a vector register at a time, and a
// clock's tick is mostly such fills (a face's background, a glyph's inside).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

namespace win::gdi {

static_assert(sizeof(wchar_t) == sizeof(std::uint32_t), "wmemset fills 32-bit pixels");

inline void FillPixels(std::uint32_t* to, std::size_t count, std::uint32_t rgb) {
    if (count < 8) {
        for (std::size_t i = 0; i < count; ++i)
            to[i] = rgb;
        return;
    }
    std::wmemset(reinterpret_cast<wchar_t*>(to), static_cast<wchar_t>(rgb), count);
}

} // namespace win::gdi

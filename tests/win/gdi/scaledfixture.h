// The same drawing on a surface of scale 1 and on one of scale 2, and
// what tells the two pictures apart.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>

#include "gdifixture.h"

namespace scaledtest {

using win::gdi::Surface;
using gditest::White;

inline constexpr int S = 2;
inline constexpr COLORREF Red = RGB(255, 0, 0);
inline constexpr COLORREF Blue = RGB(0, 0, 255);

// The same drawing on an unscaled surface and on one of scale 2, both
// through a context whose origin and clip are not the surface's.
class ScaledTest : public ::testing::Test {
protected:
    static constexpr int W = 24, H = 16;
    static constexpr POINT Origin{1, 2};
    static constexpr RECT Clip{1, 1, 22, 15};

    Surface Plain{W, H, White};
    Surface Fine{W, H, White, S};

    RECT PlainTouched{}, FineTouched{};

    void DrawBoth(const std::function<void(HDC)>& draw) {
        HDC a = win::gdi::CreateSurfaceDC(&Plain, Origin, Clip);
        HDC b = win::gdi::CreateSurfaceDC(&Fine, Origin, Clip);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        draw(a);
        draw(b);
        PlainTouched = win::gdi::ReleaseSurfaceDC(a);
        FineTouched = win::gdi::ReleaseSurfaceDC(b);
    }

    // Device pixels that differ from the unscaled picture blown up.
    int BlockMismatches() const {
        int wrong = 0;
        for (int y = 0; y < Fine.DeviceHeight(); ++y)
            for (int x = 0; x < Fine.DeviceWidth(); ++x)
                if (Fine.DevicePixel(x, y) != Plain.Pixel(x / S, y / S))
                    ++wrong;
        return wrong;
    }

    // Logical pixels whose device pixels are not all one colour: detail that
    // only the finer resolution can show.
    int MixedBlocks() const {
        int mixed = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                std::uint32_t first = Fine.DevicePixel(x * S, y * S);
                bool same = true;
                for (int j = 0; j < S; ++j)
                    for (int i = 0; i < S; ++i)
                        same = same && Fine.DevicePixel(x * S + i, y * S + j) == first;
                mixed += same ? 0 : 1;
            }
        return mixed;
    }

    RECT DeviceInk() const {
        RECT r{Fine.DeviceWidth(), Fine.DeviceHeight(), 0, 0};
        for (int y = 0; y < Fine.DeviceHeight(); ++y)
            for (int x = 0; x < Fine.DeviceWidth(); ++x)
                if (Fine.DevicePixel(x, y) != White) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
        return r.right > r.left ? r : RECT{};
    }
};

} // namespace scaledtest

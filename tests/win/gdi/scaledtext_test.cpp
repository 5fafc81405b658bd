// Text on a surface of scale 2: laid out in program pixels, drawn by the
// toolkit's painter at the device's resolution.
#include "scaledfixture.h"

#include <cstdlib>

#include "win/rect.h"

using namespace scaledtest;
using win::IsEmpty;

namespace {

TEST_F(ScaledTest, TextIsLaidOutInLogicalPixelsAndRenderedAtDeviceResolution) {
    HFONT font = CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH, "DejaVu Sans");
    RECT plainSize{}, fineSize{};
    int call = 0; // the unscaled surface is drawn first
    DrawBoth([&](HDC dc) {
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        RECT measured{0, 0, 0, 0};
        DrawText(dc, "10:08", -1, &measured, DT_SINGLELINE | DT_CALCRECT);
        (call++ == 0 ? plainSize : fineSize) = measured;
        RECT box{0, 0, 20, 13};
        DrawText(dc, "10:08", -1, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        SelectObject(dc, old);
    });
    DeleteObject(font);
    EXPECT_EQ(fineSize.right, plainSize.right);
    EXPECT_EQ(fineSize.bottom, plainSize.bottom);
    RECT plain = gditest::Ink(Plain), fine = DeviceInk();
    ASSERT_FALSE(IsEmpty(plain));
    EXPECT_LE(std::abs(fine.left - plain.left * S), S);
    EXPECT_LE(std::abs(fine.top - plain.top * S), S);
    EXPECT_LE(std::abs(fine.right - plain.right * S), S);
    EXPECT_LE(std::abs(fine.bottom - plain.bottom * S), S);
    EXPECT_GT(MixedBlocks(), 0);
    // The painter's opaque alpha is taken off the device pixels too.
    int alpha = 0;
    for (int y = 0; y < Fine.DeviceHeight(); ++y)
        for (int x = 0; x < Fine.DeviceWidth(); ++x)
            alpha += (Fine.DevicePixel(x, y) >> 24) != 0 ? 1 : 0;
    EXPECT_EQ(alpha, 0);
}

} // namespace

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "facewindow.h"
#include "win/gdi/gdistats.h"

namespace facetest {
namespace {

// Face type, seconds shown, 3D, minimized.
using TLeakCase = std::tuple<int, bool, bool, bool>;

class FaceLeaks : public FaceTest, public ::testing::WithParamInterface<TLeakCase> {};

// Ten thousand real ticks: one a second with seconds shown, one a minute
// with them hidden, so every tick repaints; the hours pass too, and with
// them the ticks that drop the digital font and repaint whole. Between two
// paints only NumbersFont may be alive.
TEST_P(FaceLeaks, NothingButTheFontOutlivesAPaint) {
    const auto [faceType, seconds, threeD, minimized] = GetParam();
    ClockSettings.FaceType = BYTE(faceType);
    ClockSettings.ShowSeconds = seconds;
    ClockSettings.ThreeD = threeD;
    ASSERT_TRUE(Open(120, 60));
    if (minimized) {
        ShowWindow(Hwnd(), SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(Hwnd()));
    }
    ResetNumbersFont();
    const win::gdi::GdiCounts base = win::gdi::LiveObjects();

    int now = 9 * 3600 + 58 * 60;
    PaintAt(FromSeconds(now));
    const int step = seconds ? 1 : 60;
    for (int i = 0; i < 10000; ++i) {
        now += step;
        TimerAt(FromSeconds(now));
        const win::gdi::GdiCounts live = win::gdi::LiveObjects();
        const int font = NumbersFont ? 1 : 0;
        if (live.Pens != base.Pens || live.Brushes != base.Brushes ||
            live.Bitmaps != base.Bitmaps || live.DCs != base.DCs ||
            live.Fonts != base.Fonts + font) {
            FAIL() << "after tick " << i << " to " << int(CurrentTime.Hour) << ":"
                   << int(CurrentTime.Minute) << ":" << int(CurrentTime.Second) << ": pens "
                   << live.Pens - base.Pens << ", brushes " << live.Brushes - base.Brushes
                   << ", bitmaps " << live.Bitmaps - base.Bitmaps << ", contexts "
                   << live.DCs - base.DCs << ", fonts " << live.Fonts - base.Fonts;
        }
    }
    EXPECT_EQ(Seconds(CurrentTime), now % 86400) << "the ticks did not all arrive";
    EXPECT_EQ(NumbersFont != nullptr, faceType == 2);
}

INSTANTIATE_TEST_SUITE_P(Faces, FaceLeaks,
                         ::testing::Combine(::testing::Values(1, 2), ::testing::Bool(),
                                            ::testing::Bool(), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<TLeakCase>& info) {
                             const TLeakCase& c = info.param;
                             return std::string(std::get<0>(c) == 1 ? "Analog" : "Digital") +
                                    (std::get<1>(c) ? "Seconds" : "Plain") +
                                    (std::get<2>(c) ? "3D" : "Flat") +
                                    (std::get<3>(c) ? "Minimized" : "Normal");
                         });

} // namespace
} // namespace facetest

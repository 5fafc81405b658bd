// The colour bar: one solid brush at a time, painted over the whole bar.
#include <gtest/gtest.h>

#include "config/configdriver.h"
#include "win/gdi/gdistats.h"

namespace configtest {
namespace {

using win::gdi::LiveObjects;

// Paints the bar white behind its back, so that only a real repaint can
// bring its colour back.
void Scribble(TScriptedConfig& d) {
    HWND bar = d.ColorBar->HWindow;
    // Carries out a paint that is still waiting, which could otherwise cover the white later and
    // look like the repaint under test.
    UpdateWindow(bar);
    RECT client = d.BarRect();
    HDC dc = GetDC(bar);
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    FillRect(dc, &client, white);
    // Deleted at once, so that the brush counts taken by the tests do not include it.
    DeleteObject(white);
    ReleaseDC(bar, dc);
    // Leaves no area marked for painting, so an update region found afterwards comes from the code
    // under test.
    ValidateRect(bar, nullptr);
}

TEST_F(ConfigTest, BarHoldsOneBrushAtATimeAndDeletesItLast) {
    const int before = LiveObjects().Brushes;
    {
        // The dialog is built but not run, so the bar has no window and its brush handling is
        // tested alone. The inner block destroys the dialog before the final count.
        TConfigDialog dialog(nullptr, 402, &ClockSettings);
        TColorBar* bar = dialog.ColorBar;
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetColor(), 0u);
        EXPECT_NE(bar->Brush, nullptr) << "the dialog gives it a black brush at once";
        EXPECT_EQ(LiveObjects().Brushes, before + 1);
        // Red comes twice on purpose: setting the same colour again must not leave a second brush
        // alive either.
        for (COLORREF color : {0x0000FFu, 0x0000FFu, 0x00FF00u}) {
            bar->SetColor(color);
            EXPECT_EQ(bar->GetColor(), color);
            EXPECT_EQ(LiveObjects().Brushes, before + 1);
        }
        EXPECT_EQ(bar->HWindow, nullptr);
    }
    EXPECT_EQ(LiveObjects().Brushes, before);
}

TEST_F(ConfigTest, BarSetBeforeItsWindowExistsShowsThatColourFirst) {
    // The second function passed to Run sets the colour before the window exists; the first looks
    // at the bar once the dialog is up. The right edge is exclusive, so the last column is right -
    // 1.
    Run(
        [](TScriptedConfig& d) {
            const RECT bar = d.BarRect();
            EXPECT_EQ(d.ColorBar->GetColor(), 0x00FF00u);
            EXPECT_EQ(d.BarPixel(bar.right / 2, bar.bottom / 2), 0x00FF00u);
            EXPECT_EQ(d.BarPixel(bar.right - 1, 0), 0x00FF00u);
            d.PressCancel();
        },
        [](TScriptedConfig& d) { d.ColorBar->SetColor(0x00FF00); });
}

TEST_F(ConfigTest, BarRepaintsEvenForTheColourItShows) {
    ClockColors = DistinctColors();
    Run([](TScriptedConfig& d) {
        d.Pick(IdColorList, 0);
        const COLORREF shown = d.ColorBar->GetColor();
        const RECT bar = d.BarRect();
        Scribble(d);
        // Makes sure the white is really there, or the colour found later could be the old paint.
        ASSERT_EQ(d.BarPixel(1, 1), 0xFFFFFFu);

        const int brushes = LiveObjects().Brushes;
        d.ColorBar->SetColor(shown);
        RECT update;
        // Asked before the pixels are read, while the repaint is still pending. An update region
        // must exist although the colour is the same as before.
        EXPECT_TRUE(GetUpdateRect(d.ColorBar->HWindow, &update, FALSE));
        EXPECT_EQ(LiveObjects().Brushes, brushes);
        EXPECT_EQ(d.BarPixel(1, 1), shown);
        EXPECT_EQ(d.BarPixel(bar.right - 1, bar.bottom - 1), shown);
        d.PressCancel();
    });
}

// A paint of part of the bar fills that part with the same solid colour.
TEST_F(ConfigTest, BarPartlyRepaintedIsTheSameColourThere) {
    ClockColors = DistinctColors();
    Run([](TScriptedConfig& d) {
        d.Pick(IdColorList, 1);
        const COLORREF shown = d.ColorBar->GetColor();
        const RECT bar = d.BarRect();
        Scribble(d);
        // The lower right quarter. Only pixels inside it are checked, since the rest was painted
        // white and is not due for repainting.
        const RECT part{bar.right / 2, bar.bottom / 2, bar.right, bar.bottom};
        InvalidateRect(d.ColorBar->HWindow, &part, TRUE);
        EXPECT_EQ(d.BarPixel(part.left, part.top), shown);
        EXPECT_EQ(d.BarPixel(part.right - 1, part.bottom - 1), shown);
        d.PressCancel();
    });
}

TEST_F(ConfigTest, AThousandOpeningsLeaveNoBrushBehind) {
    ClockColors = DistinctColors();
    // Picks one of the positions 0 to 7, resets, and then ends with "Ok" for odd numbers and
    // "Cancel" for even ones, so both ways out are tested for leaks.
    auto open = [this](int i) {
        Run([i](TScriptedConfig& d) {
            d.Pick(IdColorList, i % 8);
            d.Click(IdReset);
            if (i % 2)
                d.PressOk();
            else
                d.PressCancel();
        });
    };
    // Whatever the layer keeps for dialogs in general is made the first time.
    open(1);
    const win::gdi::GdiCounts before = LiveObjects();
    // Stops at the first failure, which would otherwise be repeated up to a thousand times.
    for (int i = 0; i < 1000 && !HasFailure(); ++i)
        open(i);
    const win::gdi::GdiCounts after = LiveObjects();
    EXPECT_EQ(after.Brushes, before.Brushes);
    EXPECT_EQ(after.DCs, before.DCs);
    EXPECT_EQ(after.Total(), before.Total());
}

} // namespace
} // namespace configtest

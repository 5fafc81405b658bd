// ChooseColor: answered by the test hook, and the real chooser, cancelled
// while the program's timers go on being dispatched.
#include <gtest/gtest.h>

#include "win/commdlg/commdlg.h"
#include "win/windows.h"

namespace {

// The record as the hook received it, kept at file scope because the hook is a plain function with
// no other way to hand it to the test.
CHOOSECOLOR Seen;
BOOL PickRed(CHOOSECOLOR* cc) {
    // Copied before the answer is written, so Seen keeps the incoming colour, RGB(1, 2, 3), while
    // the caller's record turns red.
    Seen = *cc;
    cc->rgbResult = RGB(255, 0, 0);
    return TRUE;
}
BOOL Refuse(CHOOSECOLOR*) { return FALSE; }

class ChooseColorTest : public ::testing::Test {
protected:
    // The hook outlives a test; left set, it would answer in place of the real chooser that the
    // other test needs.
    void TearDown() override { win::commdlg::SetChooseColorHook(nullptr); }
};

TEST_F(ChooseColorTest, TheHookGetsTheRecordAndAnswersForTheUser) {
    COLORREF custom[16] = {};
    CHOOSECOLOR cc;
    cc.lStructSize = sizeof cc;
    cc.rgbResult = RGB(1, 2, 3);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;

    win::commdlg::SetChooseColorHook(PickRed);
    EXPECT_TRUE(ChooseColor(&cc));
    EXPECT_EQ(Seen.rgbResult, RGB(1, 2, 3));
    EXPECT_EQ(Seen.Flags, CC_RGBINIT | CC_FULLOPEN);
    EXPECT_EQ(Seen.lpCustColors, custom);
    EXPECT_EQ(cc.rgbResult, RGB(255, 0, 0));

    win::commdlg::SetChooseColorHook(Refuse);
    // A colour neither hook writes, so finding it unchanged shows that a refusal leaves the record
    // alone.
    cc.rgbResult = RGB(9, 9, 9);
    EXPECT_FALSE(ChooseColor(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(9, 9, 9));
}

int Ticks = 0;
bool CancelledOpenChooser = false;

LRESULT OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        ++Ticks;
        // Two ticks pass with the chooser open before the third cancels it; equality makes the
        // attempt happen once.
        if (Ticks == 3)
            CancelledOpenChooser = win::commdlg::CancelChooseColor();
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(ChooseColorTest, TheRealChooserRunsInOurLoopAndACancelReturnsZero) {
    WNDCLASS wc;
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetCurrentInstance();
    wc.lpszClassName = "ChooserOwner";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND owner = CreateWindow("ChooserOwner", "owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                              nullptr, nullptr, GetCurrentInstance(), nullptr);
    ASSERT_NE(owner, nullptr);
    ShowWindow(owner, SW_SHOWNORMAL);
    // Started before ChooseColor, which does not return until the chooser closes: the third tick,
    // after about 60 ms, is what ends it.
    ASSERT_NE(SetTimer(owner, 1, 20, nullptr), 0u);

    COLORREF custom[16];
    // Every slot differs, from (0, 128, 255) to (240, 128, 240), so a swapped or overwritten entry
    // shows.
    for (int i = 0; i < 16; ++i)
        custom[i] = RGB(BYTE(i * 16), 0x80, BYTE(255 - i));
    CHOOSECOLOR cc;
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = owner;
    cc.rgbResult = RGB(0x12, 0x34, 0x56);
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    EXPECT_FALSE(ChooseColor(&cc));
    KillTimer(owner, 1);

    EXPECT_TRUE(CancelledOpenChooser);
    EXPECT_EQ(Ticks, 3);
    EXPECT_EQ(cc.rgbResult, RGB(0x12, 0x34, 0x56));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(custom[i], RGB(BYTE(i * 16), 0x80, BYTE(255 - i))) << i;
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(win::commdlg::CancelChooseColor()); // nothing open any more
    DestroyWindow(owner);
}

} // namespace

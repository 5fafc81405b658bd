// The dialog manager on a modeless dialog, one message at a time: layout in
// dialog units, Tab order, arrows in a radio group, mnemonics.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "testdialogs.h"
#include "win/toolkit/dialogfont.h"
#include "win/user/controlprotocol.h"
#include "win/user/testing.h"
#include "win/windows.h"

namespace {

using namespace testdialogs;
using namespace win::ctl;

std::vector<std::pair<int, int>> Commands; // id, notification code

BOOL RecordingProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return TRUE; // the dialog manager gives the first tab stop the focus
    if (message == WM_COMMAND) {
        Commands.emplace_back(LOWORD(DWORD(wParam)), HIWORD(DWORD(wParam)));
        return TRUE;
    }
    return FALSE;
}

class DialogKeys : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAll();
        Commands.clear();
        Dialog = CreateDialogParam(GetCurrentInstance(), MAKEINTRESOURCE(KeysDialog), nullptr,
                                   RecordingProc, 0);
        ASSERT_NE(Dialog, nullptr);
        ShowWindow(Dialog, SW_SHOWNORMAL);
    }
    void TearDown() override {
        if (IsWindow(Dialog))
            DestroyWindow(Dialog);
    }
    void Key(UINT vk, bool shift = false) {
        if (shift)
            Send(WM_KEYDOWN, VK_SHIFT);
        Send(WM_KEYDOWN, vk);
        if (shift)
            Send(WM_KEYUP, VK_SHIFT);
    }
    void Send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        MSG msg;
        msg.hwnd = GetFocus() ? GetFocus() : Dialog;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        EXPECT_TRUE(IsDialogMessage(Dialog, &msg));
    }
    // What IsDialogMessage queued (the character of a key) goes through it too.
    void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessage(Dialog, &msg))
                DispatchMessage(&msg);
    }
    int FocusId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
    bool Checked(int id) { return SendDlgItemMessage(Dialog, id, BM_GETCHECK, 0, 0) != 0; }

    HWND Dialog = nullptr;
};

int MulDivRounded(int a, int b, int c) { return (a * b + c / 2) / c; }

TEST_F(DialogKeys, ControlsAndTheClientAreaAreLaidOutInDialogUnitsOfTheDialogFont) {
    const win::toolkit::DialogBaseUnits units = win::toolkit::DialogFontUnits("helv", 8);
    // 8 point helv is a small sans font, not the system font.
    EXPECT_GE(units.CharWidth, 4);
    EXPECT_LE(units.CharWidth, 8);
    EXPECT_GE(units.CharHeight, 10);
    EXPECT_LE(units.CharHeight, 16);
    auto x = [&](int du) { return MulDivRounded(du, units.CharWidth, 4); };
    auto y = [&](int du) { return MulDivRounded(du, units.CharHeight, 8); };

    RECT client;
    GetClientRect(Dialog, &client);
    EXPECT_EQ(client.right, x(170));
    EXPECT_EQ(client.bottom, y(90));

    RECT ok, list;
    GetWindowRect(GetDlgItem(Dialog, IDOK), &ok);     // at 4,20, 40 x 14
    GetWindowRect(GetDlgItem(Dialog, IdList), &list); // at 100,4, 60 x 50
    EXPECT_EQ(list.left - ok.left, x(100) - x(4));
    EXPECT_EQ(list.top - ok.top, y(4) - y(20));
    EXPECT_EQ(ok.right - ok.left, x(40));
    EXPECT_EQ(ok.bottom - ok.top, y(14));
    EXPECT_EQ(list.right - list.left, x(60));
    EXPECT_EQ(list.bottom - list.top, y(50));
}

TEST_F(DialogKeys, TheFirstTabStopHasTheFocusAtTheStart) { EXPECT_EQ(FocusId(), IDOK); }

TEST_F(DialogKeys, TabFollowsTheTemplateOrderSkippingDisabledAndUnmarkedControls) {
    // "Three" has no WS_TABSTOP, "Off" is disabled, the static takes no focus.
    const int forward[] = {IDCANCEL, IdOne, IdTwo, IdCheck, IdList, IDOK};
    for (int expected : forward) {
        Key(VK_TAB);
        EXPECT_EQ(FocusId(), expected);
    }
    const int backward[] = {IdList, IdCheck, IdTwo};
    for (int expected : backward) {
        Key(VK_TAB, true);
        EXPECT_EQ(FocusId(), expected);
    }
    EXPECT_TRUE(Commands.empty());
}

// A push button with the focus is the default one; with the focus off the
// push buttons the template's default button is again, and Enter presses it.
TEST_F(DialogKeys, TheDefaultButtonFollowsTheFocus) {
    auto isDefault = [&](int id) {
        return (SendDlgItemMessage(Dialog, id, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
    };
    const struct {
        int Focus;
        bool OkDefault, CancelDefault;
    } steps[] = {{IDCANCEL, false, true}, {IdOne, true, false}, {IdTwo, true, false}};
    ASSERT_TRUE(isDefault(IDOK));
    for (const auto& step : steps) {
        Key(VK_TAB);
        ASSERT_EQ(FocusId(), step.Focus);
        EXPECT_EQ(isDefault(IDOK), step.OkDefault) << "focus on " << step.Focus;
        EXPECT_EQ(isDefault(IDCANCEL), step.CancelDefault) << "focus on " << step.Focus;
    }
    Key(VK_RETURN);
    EXPECT_EQ(Commands, (std::vector<std::pair<int, int>>{{IDOK, BN_CLICKED}}));
}

TEST_F(DialogKeys, ArrowsMoveThroughTheRadioGroupCheckingEachButton) {
    Key(VK_TAB);
    Key(VK_TAB);
    ASSERT_EQ(FocusId(), IdOne);
    const struct {
        UINT Vk;
        int Focus;
    } steps[] = {{VK_DOWN, IdTwo}, {VK_RIGHT, IdThree}, {VK_DOWN, IdOne}, {VK_UP, IdThree}};
    for (const auto& step : steps) {
        Commands.clear();
        Key(step.Vk);
        EXPECT_EQ(FocusId(), step.Focus);
        EXPECT_TRUE(Checked(step.Focus));
        for (int other : {IdOne, IdTwo, IdThree}) {
            if (other != step.Focus) {
                EXPECT_FALSE(Checked(other)) << other;
            }
        }
        EXPECT_EQ(Commands, (std::vector<std::pair<int, int>>{{step.Focus, int(BN_CLICKED)}}));
    }
    // The check box starts a group of its own: it is never reached by arrows.
    EXPECT_FALSE(Checked(IdCheck));
}

// Outside a radio group the arrows go from control to control of the group,
// but never onto one the keyboard has no business with: a label, or a
// control that is not a tab stop (the colour bar of a dialog).
TEST_F(DialogKeys, ArrowsPassOverLabelsAndControlsThatAreNoTabStops) {
    WNDCLASS bar{};
    bar.lpfnWndProc = DefWindowProc;
    bar.hInstance = GetCurrentInstance();
    bar.lpszClassName = "TPlainBar";
    RegisterClass(&bar); // a bare child window, visible and enabled
    DestroyWindow(Dialog);
    Dialog = CreateDialogParam(GetCurrentInstance(), MAKEINTRESOURCE(PlainBarDialog), nullptr,
                               RecordingProc, 0);
    ASSERT_NE(Dialog, nullptr);
    ShowWindow(Dialog, SW_SHOWNORMAL);
    ASSERT_EQ(FocusId(), IDOK);
    const struct {
        UINT Vk;
        int Focus;
    } steps[] = {
        {VK_LEFT, IDCANCEL}, // past "&Name:", round to the end of the group
        {VK_LEFT, IDOK},
        {VK_UP, IDCANCEL},
        {VK_RIGHT, IDOK}, // round again, past the label
    };
    for (const auto& step : steps) {
        Key(step.Vk);
        EXPECT_EQ(FocusId(), step.Focus);
    }
    SetFocus(GetDlgItem(Dialog, IdCheck));
    Key(VK_UP); // the bar before it is no tab stop; "Off" is disabled
    EXPECT_EQ(FocusId(), IdList);
    EXPECT_TRUE(Commands.empty());
}

// As in every dialog of the old system, the control with the focus is
// marked from the start, not only once the toolkit has seen a Tab of its own.
TEST_F(DialogKeys, TheFocusedControlIsMarked) {
    win::user::PumpMessagesForTest(); // the window system activates the dialog
    // (The default button "&Ok" is marked as such whether it has the focus
    // or not.)
    for (int id : {IDCANCEL, IdOne, IdCheck}) {
        SCOPED_TRACE(id);
        HWND control = GetDlgItem(Dialog, id);
        SetFocus(control);
        ASSERT_EQ(FocusId(), id);
        int height = 0;
        const std::vector<DWORD> focused = win::user::ControlPictureForTest(control, 0, &height);
        ASSERT_GT(height, 0);
        Key(VK_TAB);
        ASSERT_NE(FocusId(), id);
        EXPECT_TRUE(win::user::ControlPictureForTest(control, 0, &height) != focused)
            << "drawn the same with the focus and without it";
    }
}

TEST_F(DialogKeys, MnemonicsPressButtonsAndLeadFromALabelToTheNextControl) {
    Send(WM_CHAR, 't'); // "&Three"
    EXPECT_EQ(FocusId(), IdThree);
    EXPECT_TRUE(Checked(IdThree));
    EXPECT_EQ(Commands, (std::vector<std::pair<int, int>>{{IdThree, int(BN_CLICKED)}}));

    Send(WM_CHAR, 'N'); // "&Name:" hands the focus on; case does not matter
    EXPECT_EQ(FocusId(), IDOK);

    Commands.clear();
    Send(WM_CHAR, 'c');
    EXPECT_EQ(Commands, (std::vector<std::pair<int, int>>{{IDCANCEL, int(BN_CLICKED)}}));
}

// Keys from the window system carry the character they typed in bits 16
// to 23 and Alt in bit 29; the character becomes the mnemonic.
TEST_F(DialogKeys, TheCharacterOfAKeyIsItsMnemonic) {
    constexpr LPARAM Alt = LPARAM(1) << 29;
    SetFocus(GetDlgItem(Dialog, IdList));
    Send(WM_KEYDOWN, 'T', LPARAM('t') << 16); // the list takes a plain letter
    Pump();
    EXPECT_FALSE(Checked(IdThree));
    Send(WM_KEYDOWN, 'T', (LPARAM('t') << 16) | Alt);
    Pump();
    EXPECT_TRUE(Checked(IdThree));
    EXPECT_EQ(FocusId(), IdThree);
    EXPECT_EQ(Commands, (std::vector<std::pair<int, int>>{{IdThree, int(BN_CLICKED)}}));
}

TEST_F(DialogKeys, AListWithTheFocusTakesLettersAndArrowsForItself) {
    SendDlgItemMessage(Dialog, IdList, LB_ADDSTRING, 0, LPARAM("alpha"));
    SendDlgItemMessage(Dialog, IdList, LB_ADDSTRING, 0, LPARAM("beta"));
    SetFocus(GetDlgItem(Dialog, IdList));
    ASSERT_EQ(FocusId(), IdList);
    Send(WM_CHAR, 'c'); // not "&Cancel": the list wants characters
    Key(VK_DOWN);       // a user's move inside the list
    EXPECT_EQ(FocusId(), IdList);
    EXPECT_EQ(SendDlgItemMessage(Dialog, IdList, LB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(Commands, (std::vector<std::pair<int, int>>{{IdList, int(LBN_SELCHANGE)}}));
    // With Alt the letter is a mnemonic again.
    Commands.clear();
    Send(WM_SYSCHAR, 'c');
    EXPECT_EQ(Commands, (std::vector<std::pair<int, int>>{{IDCANCEL, int(BN_CLICKED)}}));
}

TEST_F(DialogKeys, EnterPressesTheFocusedPushButtonOrElseTheDefaultOne) {
    Key(VK_TAB); // Cancel
    Key(VK_RETURN);
    Key(VK_TAB); // One: not a push button, so the default "&Ok"
    Key(VK_RETURN);
    EXPECT_EQ(Commands, (std::vector<std::pair<int, int>>{{IDCANCEL, int(BN_CLICKED)},
                                                          {IDOK, int(BN_CLICKED)}}));
}

} // namespace

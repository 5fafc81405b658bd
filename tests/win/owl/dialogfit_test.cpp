// A dialog whose template, in its font, is larger than the screen it opens
// on is laid out in a smaller font so that all of it, its buttons among
// them, can be reached; one that fits keeps its font.
#include <gtest/gtest.h>

#include "win/toolkit/dialogfont.h"
#include "win/user/dialogtemplate.h"
#include "win/user/testing.h"
#include "win/windows.h"

namespace {

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr int WideDialog = 9101;
constexpr int TallDialog = 9102;

// Ok at the bottom right corner, where a dialog cut by the screen loses it.
win::DialogTemplate Sized(int cx, int cy) {
    win::DialogTemplate t;
    t.Caption = "Large";
    t.FontName = "helv";
    t.PointSize = 8;
    t.Style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    t.Cx = cx;
    t.Cy = cy;
    t.Items = {
        {IDOK, "BUTTON", "&Ok", Child | BS_DEFPUSHBUTTON | WS_TABSTOP, short(cx - 44),
         short(cy - 18), 40, 14},
    };
    return t;
}

BOOL Proc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

TEST(DialogFit, ADialogLargerThanItsScreenIsLaidOutSmallerToFitIt) {
    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);
    const win::toolkit::DialogBaseUnits units = win::toolkit::DialogFontUnits("helv", 8);
    ASSERT_GT(units.CharWidth, 0);
    // One and a half screens wide, then high, in the template's own font.
    static const win::DialogTemplate wide = Sized(screenW * 6 / units.CharWidth, 40);
    static const win::DialogTemplate tall = Sized(80, screenH * 12 / units.CharHeight);
    win::RegisterTestDialogTemplate(WideDialog, &wide);
    win::RegisterTestDialogTemplate(TallDialog, &tall);
    for (int id : {WideDialog, TallDialog}) {
        HWND dialog =
            CreateDialogParam(GetCurrentInstance(), MAKEINTRESOURCE(id), nullptr, Proc, 0);
        ASSERT_NE(dialog, nullptr);
        RECT box, ok;
        GetWindowRect(dialog, &box);
        GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
        EXPECT_LE(box.right - box.left, screenW) << id;
        EXPECT_LE(box.bottom - box.top, screenH) << id;
        // The layout is still the template's: Ok in the bottom right
        // corner, inside the dialog.
        const int okW = ok.right - ok.left;
        EXPECT_GT(ok.left, box.right - 2 * okW) << id;
        EXPECT_LE(ok.right, box.right) << id;
        EXPECT_LE(ok.bottom, box.bottom) << id;
        EXPECT_GT(ok.top, box.bottom - 3 * (ok.bottom - ok.top)) << id;
        DestroyWindow(dialog);
    }
}

} // namespace

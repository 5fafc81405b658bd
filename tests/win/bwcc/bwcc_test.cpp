// BWCC's classes: available after entry 11 and for any dialog, behaving as
// the standard controls they look like.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "helpers/commandnotes.h"
#include "win/bwcc/bwcc.h"
#include "win/user/controlprotocol.h"
#include "win/user/dialogtemplate.h"
#include "win/user/testing.h"
#include "win/windows.h"

namespace {

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr int BorDialog = 9101;

using commandnotes::NoteProc;
using commandnotes::Notes;

const win::DialogTemplate& BorTemplate() {
    static const win::DialogTemplate t = [] {
        win::DialogTemplate d;
        d.ClassName = "BorDlg";
        d.Caption = "Bor";
        d.FontName = "helv";
        d.PointSize = 8;
        d.Style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
        d.Cx = 120;
        d.Cy = 80;
        d.Items = {
            {-1, "BorShade", "Face:", Child | BSS_GROUP, 4, 4, 60, 40},
            {-1, "BorShade", nullptr, Child | BSS_HBUMP, 4, 14, 58, 3},
            {-1, "BorShade", nullptr, Child | BSS_HDIP, 0, 50, 120, 3},
            {301, "BorRadio", "Analog", Child | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 8, 20, 40, 10},
            {302, "BorRadio", "Digital", Child | BS_AUTORADIOBUTTON | WS_TABSTOP, 8, 32, 40, 10},
            {304, "BorCheck", "Stay on top", Child | BS_AUTOCHECKBOX | WS_TABSTOP, 66, 20, 50, 10},
            {IDOK, "BorBtn", "&Ok", Child | BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 56, 36, 20},
        };
        return d;
    }();
    return t;
}

TEST(Bwcc, EntryElevenMakesTheClassesAvailableAndMayBeCalledAgain) {
    const WORD version = BWCCGetVersion();
    EXPECT_NE(version, 0);
    EXPECT_EQ(BWCCGetVersion(), version);
    for (const char* name : {"BorDlg", "BorShade", "BorBtn", "BorRadio", "BorCheck", "BUTTON",
                             "LISTBOX", "STATIC"}) {
        WNDCLASS wc;
        EXPECT_TRUE(GetClassInfo(nullptr, name, &wc)) << name;
    }
}

// The dialog code asks for the classes itself: a program that never called
// entry 11 still gets its dialog.
TEST(Bwcc, BorlandControlsWorkLikeTheStandardOnes) {
    win::RegisterTestDialogTemplate(BorDialog, &BorTemplate());
    Notes.clear();
    HWND dialog = CreateDialogParam(GetCurrentInstance(), MAKEINTRESOURCE(BorDialog), nullptr,
                                    NoteProc, 0);
    ASSERT_NE(dialog, nullptr);
    auto click = [&](int id) { SendMessage(GetDlgItem(dialog, id), win::ctl::BM_CLICK, 0, 0); };
    auto check = [&](int id) { return SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0); };

    SendDlgItemMessage(dialog, 301, BM_SETCHECK, 1, 0);
    click(302);
    click(304);
    EXPECT_EQ(check(301), 0);
    EXPECT_EQ(check(302), 1);
    EXPECT_EQ(check(304), 1);

    MSG enter;
    enter.hwnd = dialog;
    enter.message = WM_KEYDOWN;
    enter.wParam = win::ctl::VK_RETURN;
    EXPECT_TRUE(IsDialogMessage(dialog, &enter));
    EXPECT_EQ(Notes, (std::vector<std::pair<int, int>>{
                         {302, int(BN_CLICKED)}, {304, int(BN_CLICKED)}, {IDOK, int(BN_CLICKED)}}));

    char text[16] = {};
    GetWindowText(GetDlgItem(dialog, IDOK), text, sizeof text);
    EXPECT_STREQ(text, "&Ok");
    DestroyWindow(dialog);
}

// A group shade is a box over its whole rectangle with its title inside, at
// the top, where the dialog puts a line under it: the layout of its dialogs
// leaves that strip for the title.
TEST(Bwcc, GroupShadeHoldsItsTitleInsideAtTheTop) {
    constexpr int GroupDialog = 9102, IdGroup = 201, IdLine = 202;
    static const win::DialogTemplate t = [] {
        win::DialogTemplate d = BorTemplate();
        d.Items = {
            {IdGroup, "BorShade", "Face:", Child | BSS_GROUP, 4, 6, 47, 62},
            {IdLine, "BorShade", nullptr, Child | BSS_HBUMP, 4, 16, 46, 3},
        };
        return d;
    }();
    win::RegisterTestDialogTemplate(GroupDialog, &t);
    HWND dialog = CreateDialogParam(GetCurrentInstance(), MAKEINTRESOURCE(GroupDialog), nullptr,
                                    NoteProc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND group = GetDlgItem(dialog, IdGroup);
    RECT box, under;
    GetWindowRect(group, &box);
    GetWindowRect(GetDlgItem(dialog, IdLine), &under);
    const int strip = under.top - box.top; // from the box's top to the line

    int height = 0;
    const std::vector<DWORD> picture = win::user::ControlPictureForTest(group, 0, &height);
    ASSERT_EQ(height, box.bottom - box.top);
    const int width = int(picture.size()) / height;
    auto at = [&](int x, int y) { return picture[size_t(y) * width + x]; };
    auto dark = [&](int x, int y) {
        const DWORD p = at(x, y);
        return ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 100;
    };

    // The box's top edge, right of the title: where the top rows change.
    int edge = -1;
    for (int y = 0; y + 1 < height && edge < 0; ++y)
        if (at(width - 6, y) != at(width - 6, y + 1))
            edge = y;
    EXPECT_GE(edge, 0);
    EXPECT_LE(edge, 2) << "the box does not begin at the top of its rectangle";

    // The title: the dark text at the left, below that edge and above the line.
    int first = -1, last = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            if (dark(x, y)) {
                if (first < 0)
                    first = y;
                last = y;
            }
    ASSERT_GE(first, 0) << "no title drawn";
    EXPECT_GT(first, edge);
    EXPECT_LT(last, strip) << "the title runs into the line under it";
    DestroyWindow(dialog);
}

} // namespace

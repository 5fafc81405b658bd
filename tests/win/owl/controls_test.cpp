// The dialog controls through their messages, as the program drives them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "helpers/commandnotes.h"
#include "testdialogs.h"
#include "win/user/controlprotocol.h"
#include "win/windows.h"

namespace {

using namespace testdialogs;

using commandnotes::NoteProc;
using commandnotes::Notes; // id, code

// Sends list box, check box, radio button and push button messages to real controls and checks
// their replies, their state and what they report to their parent. The fixture makes a fresh
// dialog for each test, with the template's sorted list and a second, unsorted one reached through
// Sorted and Unsorted. NoteProc is the dialog's procedure, and the notifications end up in the
// shared Notes as pairs of id and code. Changes made by the program must leave Notes empty, while
// keys and clicks must add to it, so tests clear it between such steps.
constexpr int IdPlain = 500; // an unsorted list made beside the template's

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAll();
        Notes.clear();
        Dialog = CreateDialogParam(GetCurrentInstance(), MAKEINTRESOURCE(KeysDialog), nullptr,
                                   NoteProc, 0);
        ASSERT_NE(Dialog, nullptr);
        // Without LBS_SORT the list keeps the order of adding, and LBS_NOTIFY lets it report to
        // Dialog. For a child window the menu argument carries the control id, which is how
        // Unsorted can address the list by IdPlain.
        Plain = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY | WS_BORDER, 10,
                             100, 80, 60, Dialog,
                             reinterpret_cast<HMENU>(std::intptr_t(IdPlain)),
                             GetCurrentInstance(), nullptr);
        ASSERT_NE(Plain, nullptr);
        ShowWindow(Dialog, SW_SHOWNORMAL);
    }
    // Destroying the dialog destroys its children too, so Plain and a list made inside a test need
    // no call of their own.
    void TearDown() override { DestroyWindow(Dialog); }

    LRESULT Sorted(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendDlgItemMessage(Dialog, IdList, message, wParam, lParam);
    }
    LRESULT Unsorted(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendDlgItemMessage(Dialog, IdPlain, message, wParam, lParam);
    }
    // Reads a list back entry by entry and checks on the way that LB_GETTEXT and LB_GETTEXTLEN
    // both give the length without the terminator. LB_GETTEXT is told no buffer size, so an entry
    // may have at most 127 characters here.
    static std::vector<std::string> Entries(HWND dialog, int id) {
        std::vector<std::string> entries;
        const int count = int(SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char text[128] = {};
            const LRESULT length = SendDlgItemMessage(dialog, id, LB_GETTEXT, i, LPARAM(text));
            EXPECT_EQ(length, LRESULT(std::string(text).size()));
            EXPECT_EQ(SendDlgItemMessage(dialog, id, LB_GETTEXTLEN, i, 0), length);
            entries.push_back(text);
        }
        return entries;
    }
    void FillUnsorted(std::initializer_list<const char*> texts) {
        for (const char* text : texts)
            Unsorted(LB_ADDSTRING, 0, LPARAM(text));
    }

    HWND Dialog = nullptr;
    HWND Plain = nullptr;
};

TEST_F(Controls, ASortedListSortsWithoutRegardToCaseAndAddReturnsThePosition) {
    // Index is the position at the moment of adding, not the final one: "Times" goes in at 0 and
    // is pushed down later. After four adds the list is arial, Courier, helvetica, Times, so
    // "Zapf" lands at 4. "ARIAL" equals "arial" when case is ignored and goes behind it, at 1.
    const struct {
        const char* Text;
        LRESULT Index;
    } adds[] = {{"Times", 0}, {"arial", 0}, {"Courier", 1}, {"helvetica", 2}, {"Zapf", 4},
                {"ARIAL", 1}};
    for (const auto& add : adds)
        EXPECT_EQ(Sorted(LB_ADDSTRING, 0, LPARAM(add.Text)), add.Index) << add.Text;
    EXPECT_EQ(Entries(Dialog, IdList), (std::vector<std::string>{"arial", "ARIAL", "Courier",
                                                                 "helvetica", "Times", "Zapf"}));
    // An unsorted list keeps the order of adding.
    FillUnsorted({"b", "a"});
    EXPECT_EQ(Entries(Dialog, IdPlain), (std::vector<std::string>{"b", "a"}));
}

TEST_F(Controls, SelectStringFindsAPrefixAfterTheStartAndWraps) {
    FillUnsorted({"Helvetica", "Helvetica Narrow", "Courier", "helv", "Times"});
    // The search begins at the entry after Start and wraps past the end. For {1, "Helvetica"} it
    // passes "Courier", "helv", which is shorter than the text, and "Times", then wraps and stops
    // at 0.
    const struct {
        int Start;
        const char* Text;
        LRESULT Found;
    } cases[] = {
        {-1, "helvetica", 0},  // from the first entry, case ignored
        {0, "Helvetica", 1},   // the first equals the text, the second begins with it
        {1, "Helvetica", 0},   // wraps to the first
        {-1, "cour", 2},
        {2, "HELV", 3},
        {3, "Helv", 0},
        {4, "Times", 4},       // wraps all the way round to the start itself
        {0, "Arial", LB_ERR},
        {0, "Times New", LB_ERR}, // longer than the entry: no prefix
    };
    for (const auto& c : cases) {
        // Entry 2 is selected before each search, so a failed one can be seen to leave the
        // selection where it was.
        Unsorted(LB_SETCURSEL, 2);
        EXPECT_EQ(Unsorted(LB_SELECTSTRING, WPARAM(std::intptr_t(c.Start)), LPARAM(c.Text)),
                  c.Found)
            << c.Start << " " << c.Text;
        EXPECT_EQ(Unsorted(LB_GETCURSEL), c.Found == LB_ERR ? 2 : c.Found)
            << c.Start << " " << c.Text;
    }
    EXPECT_TRUE(Notes.empty()); // the program's selections notify nobody
}

TEST_F(Controls, SelectionDeletionAndReset) {
    FillUnsorted({"zero", "one", "two"});
    EXPECT_EQ(Unsorted(LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(Unsorted(LB_SETCURSEL, 1), 1);
    EXPECT_EQ(Unsorted(LB_GETCURSEL), 1);
    // Index -1 clears the selection. LB_ERR is the normal reply to that and no sign of failure, so
    // the next line checks the effect itself.
    EXPECT_EQ(Unsorted(LB_SETCURSEL, WPARAM(std::intptr_t(-1))), LB_ERR);
    EXPECT_EQ(Unsorted(LB_GETCURSEL), LB_ERR);

    Unsorted(LB_SETCURSEL, 2);
    // An index past the end and a negative one are both refused, and neither the entries nor the
    // selection change.
    EXPECT_EQ(Unsorted(LB_DELETESTRING, 5), LB_ERR);
    EXPECT_EQ(Unsorted(LB_DELETESTRING, WPARAM(std::intptr_t(-1))), LB_ERR);
    EXPECT_EQ(Entries(Dialog, IdPlain), (std::vector<std::string>{"zero", "one", "two"}));
    EXPECT_EQ(Unsorted(LB_GETCURSEL), 2);

    // Three entries less one gives the reply 2. The selected "two" slides from index 2 to 1, and
    // the selection has to follow it.
    EXPECT_EQ(Unsorted(LB_DELETESTRING, 0), 2); // what is left
    EXPECT_EQ(Entries(Dialog, IdPlain), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(Unsorted(LB_GETCURSEL), 1); // the selection moved with its entry
    EXPECT_EQ(Unsorted(LB_DELETESTRING, 1), 1);
    EXPECT_EQ(Unsorted(LB_GETCURSEL), LB_ERR); // a deleted selection is gone

    // Filled beforehand to show that a refused LB_GETTEXT writes nothing into the buffer.
    char text[16] = "untouched";
    EXPECT_EQ(Unsorted(LB_GETTEXT, 7, LPARAM(text)), LB_ERR);
    EXPECT_STREQ(text, "untouched");
    EXPECT_EQ(Unsorted(LB_GETTEXTLEN, 7), LB_ERR);

    EXPECT_EQ(Unsorted(LB_RESETCONTENT), 0);
    EXPECT_EQ(Unsorted(LB_GETCOUNT), 0);
    EXPECT_EQ(Unsorted(LB_GETCURSEL), LB_ERR);
    EXPECT_TRUE(Notes.empty());
}

TEST_F(Controls, TheUserChangingTheSelectionNotifiesAndTheProgramDoesNot) {
    FillUnsorted({"zero", "one", "two"});
    Unsorted(LB_SETCURSEL, 0);
    // The search starts after entry 0 and selects "two" at index 2, the place from which the key
    // below moves up.
    Unsorted(LB_SELECTSTRING, 0, LPARAM("two"));
    EXPECT_TRUE(Notes.empty());

    SendMessage(Plain, WM_KEYDOWN, win::ctl::VK_UP, 0); // from "two" to "one"
    EXPECT_EQ(Unsorted(LB_GETCURSEL), 1);
    EXPECT_EQ(Notes, (std::vector<std::pair<int, int>>{{IdPlain, int(LBN_SELCHANGE)}}));

    // A click on the first entry's row.
    Notes.clear();
    // The point is in client coordinates, x 10 and y 4, just below the list's top edge. Entry 1 is
    // selected at this point, so the click is a real change.
    SendMessage(Plain, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 4));
    EXPECT_EQ(Unsorted(LB_GETCURSEL), 0);
    EXPECT_EQ(Notes, (std::vector<std::pair<int, int>>{{IdPlain, int(LBN_SELCHANGE)}}));

    // Without LBS_NOTIFY nobody hears of it.
    HWND quiet = CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE, 100, 100, 80, 60, Dialog,
                              reinterpret_cast<HMENU>(std::intptr_t(501)), GetCurrentInstance(),
                              nullptr);
    SendMessage(quiet, LB_ADDSTRING, 0, LPARAM("a"));
    SendMessage(quiet, LB_ADDSTRING, 0, LPARAM("b"));
    Notes.clear();
    // Nothing is selected yet, so the first Down selects entry 0. The selection does change, and
    // only the missing style keeps Notes empty.
    SendMessage(quiet, WM_KEYDOWN, win::ctl::VK_DOWN, 0);
    EXPECT_EQ(SendMessage(quiet, LB_GETCURSEL, 0, 0), 0);
    EXPECT_TRUE(Notes.empty());
}

TEST_F(Controls, ADisabledListKeepsItsSelectionAndIgnoresTheUser) {
    FillUnsorted({"zero", "one"});
    Unsorted(LB_SETCURSEL, 1);
    EnableWindow(Plain, FALSE);
    EXPECT_FALSE(IsWindowEnabled(Plain));
    EXPECT_EQ(Unsorted(LB_GETCURSEL), 1);
    // Sent straight to the list, the key needs no focus, so it is the disabled list itself that
    // must ignore it; otherwise the selection would go from 1 to 0.
    SendMessage(Plain, WM_KEYDOWN, win::ctl::VK_UP, 0);
    EXPECT_EQ(Unsorted(LB_GETCURSEL), 1);
    EnableWindow(Plain, TRUE);
    EXPECT_EQ(Unsorted(LB_GETCURSEL), 1);
    EXPECT_TRUE(Notes.empty());
}

TEST_F(Controls, SetCheckIsSilentAndEveryClickNotifies) {
    auto check = [&](int id) { return SendDlgItemMessage(Dialog, id, BM_GETCHECK, 0, 0); };
    // BM_CLICK acts as a user's click and notifies the parent, whereas BM_SETCHECK just sets the
    // state.
    auto click = [&](int id) { SendMessage(GetDlgItem(Dialog, id), win::ctl::BM_CLICK, 0, 0); };

    SendDlgItemMessage(Dialog, IdCheck, BM_SETCHECK, 1, 0);
    // Checked beforehand, so that the later click on IdOne can be seen to take the check away from
    // IdTwo.
    SendDlgItemMessage(Dialog, IdTwo, BM_SETCHECK, 1, 0);
    EXPECT_EQ(check(IdCheck), 1);
    EXPECT_EQ(check(IdTwo), 1);
    EXPECT_TRUE(Notes.empty());

    click(IdCheck); // an auto check box toggles
    EXPECT_EQ(check(IdCheck), 0);
    click(IdOne); // an auto radio button takes the group's check
    EXPECT_EQ(check(IdOne), 1);
    EXPECT_EQ(check(IdTwo), 0);
    click(IdOne); // clicked again: still checked, and notified again
    EXPECT_EQ(check(IdOne), 1);
    EXPECT_EQ(Notes, (std::vector<std::pair<int, int>>{{IdCheck, int(BN_CLICKED)},
                                                      {IdOne, int(BN_CLICKED)},
                                                      {IdOne, int(BN_CLICKED)}}));

    // The program may clear a group entirely.
    SendDlgItemMessage(Dialog, IdOne, BM_SETCHECK, 0, 0);
    EXPECT_EQ(check(IdOne), 0);

    // A button that is pressed with the mouse: down and up inside it.
    Notes.clear();
    HWND ok = GetDlgItem(Dialog, IDOK);
    // Only the pair counts as a click: press and release at the same point inside the button give
    // one BN_CLICKED.
    SendMessage(ok, WM_LBUTTONDOWN, 0, MAKELPARAM(3, 3));
    SendMessage(ok, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    EXPECT_EQ(Notes, (std::vector<std::pair<int, int>>{{IDOK, int(BN_CLICKED)}}));
    EXPECT_EQ(check(IDOK), 0); // push buttons have no check
}

TEST_F(Controls, TextsGoInAndComeOutAgain) {
    HWND ok = GetDlgItem(Dialog, IDOK);
    char text[32] = {};
    GetWindowText(ok, text, sizeof text);
    EXPECT_STREQ(text, "&Ok");
    // The letter after the ampersand is the mnemonic, so this moves it from O to F.
    SetWindowText(ok, "&Fine");
    GetWindowText(ok, text, sizeof text);
    EXPECT_STREQ(text, "&Fine");
    // The new mnemonic works, the old one is gone.
    MSG msg;
    // The message is made by hand and given to IsDialogMessage, which looks for a control with
    // that mnemonic and clicks it. Lower-case 'f' matches "&Fine", so case does not count.
    msg.hwnd = Dialog;
    msg.message = WM_CHAR;
    msg.wParam = 'o';
    IsDialogMessage(Dialog, &msg);
    EXPECT_TRUE(Notes.empty());
    msg.wParam = 'f';
    IsDialogMessage(Dialog, &msg);
    EXPECT_EQ(Notes, (std::vector<std::pair<int, int>>{{IDOK, int(BN_CLICKED)}}));
}

} // namespace

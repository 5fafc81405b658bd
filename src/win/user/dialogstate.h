// The dialog manager's record of one dialog window.
#pragma once

#include <memory>
#include <vector>

#include "win/windows.h"

namespace win::dlg {

struct DialogState {
    DLGPROC Proc = nullptr;
    LPARAM InitParam = 0;
    bool Ended = false;
    int Result = 0;
    // The control that had the focus last, for a dialog whose windows do
    // not hold the toolkit's focus (an inactive window, a test).
    HWND Focus = nullptr;
    // The controls made from the template, in template (tab) order.
    std::vector<HWND> Controls;
    // The dialog's own default button: the one that is the default while
    // the focus is on anything but a push button.
    int DefaultId = 1;
};

// Null for a window that is not a dialog.
std::shared_ptr<DialogState> StateOf(HWND dialog);
// The dialog a control belongs to (itself for a dialog), or null.
HWND DialogOf(HWND hwnd);
// Registers a window class whose windows are dialogs (the standard one,
// "#32770", and BWCC's "BorDlg").
BOOL RegisterDialogClass(LPCSTR className);
// The control with the focus inside the dialog, or null.
HWND FocusIn(HWND dialog);
// Moves the focus to a control of the dialog (and remembers it).
void FocusControl(HWND dialog, HWND control);
// The focus reached a control of a dialog, by the keyboard or the mouse: the
// dialog remembers it and the default button follows it.
void FocusArrived(HWND control);

} // namespace win::dlg

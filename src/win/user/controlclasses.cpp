#include "win/user/controlclasses.h"

#include "win/toolkit/nativecontrols.h"
#include "win/user/dialogstate.h"
#include "win/user/windowclass.h"
#include "win/windows.h"

namespace win::user {

LRESULT DefControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT)
        win::toolkit::SetNativeControlText(hwnd, reinterpret_cast<const char*>(lParam));
    else if (message == WM_ENABLE)
        win::toolkit::EnableNativeControl(hwnd, wParam != 0);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterControlClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterNativeClass("BUTTON", ButtonProc, win::toolkit::ButtonWidgets());
    RegisterNativeClass("LISTBOX", ListBoxProc, win::toolkit::ListWidgets());
    RegisterNativeClass("STATIC", StaticProc, win::toolkit::LabelWidgets());
}

// BWCC's buttons are the standard ones with BWCC's names: the desktop's
// look serves for both. "BorDlg" dialogs are standard dialogs: the desktop
// draws the chiselled look BWCC used to paint itself.
void RegisterBorlandClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterControlClasses();
    RegisterNativeClass("BorBtn", ButtonProc, win::toolkit::ButtonWidgets());
    RegisterNativeClass("BorRadio", ButtonProc, win::toolkit::ButtonWidgets());
    RegisterNativeClass("BorCheck", ButtonProc, win::toolkit::ButtonWidgets());
    RegisterNativeClass("BorShade", ShadeProc, win::toolkit::ShadeWidgets());
    win::dlg::RegisterDialogClass("BorDlg");
}

} // namespace win::user

// What a control's widget tells USER: the focus, the keys a dialog manager
// answers, a click, a change of selection.
#include "win/toolkit/nativeevents.h"
#include "win/user/controlprotocol.h"
#include "win/user/dialogstate.h"
#include "win/windows.h"

namespace win::user {

namespace {

using namespace win::ctl;

// Sends the parent WM_COMMAND, packed MAKELONG(id, code) / control HWND.
void NotifyParent(HWND control, UINT code) {
    HWND parent = GetParent(control);
    if (!parent)
        return;
    const int id = GetDlgCtrlID(control);
    SendMessage(parent, WM_COMMAND, MAKELONG(WORD(id), WORD(code)),
                reinterpret_cast<LPARAM>(control));
}

} // namespace

// A click gives a control the toolkit's focus without the dialog manager:
// the dialog remembers it and the default button follows it, and the focus
// becomes the window system's too, so that Tab, the arrows and Enter go on
// from there.
bool NativeControlFocused(HWND control) {
    if (!win::dlg::DialogOf(control))
        return false;
    win::dlg::FocusArrived(control);
    return true;
}

// Turns the keys a dialog manager answers into the messages it reads, so
// that a control with the toolkit's focus behaves as in a Windows dialog.
bool NativeDialogKey(HWND hwnd, UINT vk, char ch, bool letter, bool shift, bool alt, bool ctrl) {
    if (!win::dlg::DialogOf(hwnd))
        return false;
    const LRESULT wants = SendMessage(hwnd, WM_GETDLGCODE, 0, 0);
    auto post = [&](UINT key) {
        if (shift)
            PostMessage(hwnd, WM_KEYDOWN, VK_SHIFT, 0);
        PostMessage(hwnd, WM_KEYDOWN, key, 0);
        if (shift)
            PostMessage(hwnd, WM_KEYUP, VK_SHIFT, 0);
        return true;
    };
    switch (vk) {
    case VK_TAB:
        if (wants & DLGC_WANTTAB)
            return false;
        return post(VK_TAB);
    case VK_RETURN:
    case VK_ESCAPE:
        return post(vk);
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (wants & DLGC_WANTARROWS)
            return false;
        return post(vk);
    default:
        break;
    }
    if (ctrl || !letter)
        return false;
    if (alt) {
        PostMessage(hwnd, WM_SYSCHAR, WPARAM(ch), 0);
        return true;
    }
    if (wants & DLGC_WANTCHARS)
        return false;
    PostMessage(hwnd, WM_CHAR, WPARAM(ch), 0);
    return true;
}

void NativeClicked(HWND button) { NotifyParent(button, BN_CLICKED); }

void NativeSelectionChanged(HWND list) {
    if (GetWindowLong(list, GWL_STYLE) & LBS_NOTIFY)
        NotifyParent(list, LBN_SELCHANGE);
}

} // namespace win::user

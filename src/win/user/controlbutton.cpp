// "BUTTON" and BWCC's "BorBtn", "BorRadio", "BorCheck": what the button
// messages mean. The widget is the toolkit's (win/toolkit/nativecontrols.h).
#include "win/toolkit/nativecontrols.h"
#include "win/user/controlclasses.h"
#include "win/user/controlprotocol.h"
#include "win/windows.h"

namespace win::user {

namespace {

using namespace win::ctl;

// The low four bits hold one number, not separate flags, so kinds are compared with == once the
// other style bits are masked off.
DWORD ButtonKind(DWORD style) { return style & 0x0F; }

} // namespace

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read again for each message, since BM_SETSTYLE can change the kind.
    const DWORD kind = ButtonKind(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)));
    switch (message) {
    case BM_GETCHECK:
        return win::toolkit::NativeButtonChecked(hwnd) ? 1 : 0;
    case BM_SETCHECK:
        // Any nonzero wParam checks the button, and BM_GETCHECK answers just 0 or 1.
        win::toolkit::SetNativeButtonChecked(hwnd, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // Only a push button's kind changes here: default or not.
        const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        const DWORD wanted = static_cast<DWORD>(wParam) & 0x0F;
        if ((kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) &&
            (wanted == BS_PUSHBUTTON || wanted == BS_DEFPUSHBUTTON)) {
            // Replaces the kind and keeps the other bits: 0x50010000 with a wanted kind of 1
            // becomes 0x50010001. The next WM_GETDLGCODE reads this style, so it has to change
            // together with the widget's default look.
            SetWindowLong(hwnd, GWL_STYLE, LONG((style & ~DWORD(0x0F)) | wanted));
            win::toolkit::SetNativeButtonDefault(hwnd, wanted == BS_DEFPUSHBUTTON);
        }
        return 0;
    }
    case BM_CLICK:
        win::toolkit::ClickNativeButton(hwnd);
        return 0;
    case WM_LBUTTONUP:
        // A release outside the button does not click it.
        if (win::toolkit::NativeButtonContains(hwnd, LOWORD(DWORD(lParam)), HIWORD(DWORD(lParam))))
            win::toolkit::ClickNativeButton(hwnd);
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            win::toolkit::ClickNativeButton(hwnd);
        return 0;
    case WM_GETDLGCODE:
        // The kind decides how the dialog manager treats the button; a group box answers as a
        // static text. BS_PUSHBUTTON takes the default branch.
        switch (kind) {
        case BS_GROUPBOX:
            return DLGC_STATIC;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            return DLGC_BUTTON;
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        default:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        }
    default:
        break;
    }
    return DefControlProc(hwnd, message, wParam, lParam);
}

} // namespace win::user

#include "win/user/accessible.h"

#include <string>

#include "win/toolkit/accessible.h"
#include "win/toolkit/nativecontrols.h"
#include "win/user/windowrecord.h"

BOOL SetWindowAccessibleName(HWND hwnd, LPCSTR name) {
    win::user::WindowRecord* w = win::user::Find(hwnd);
    if (!w)
        return FALSE;
    win::toolkit::SetNativeAccessibleName(hwnd, name ? name : "");
    return TRUE;
}

BOOL SetWindowAccessibleDescription(HWND hwnd, LPCSTR description) {
    win::user::WindowRecord* w = win::user::Find(hwnd);
    if (!w)
        return FALSE;
    win::toolkit::SetNativeAccessibleDescription(hwnd, description ? description : "");
    return TRUE;
}

BOOL SetWindowAccessibleColor(HWND hwnd, COLORREF color) {
    return SetWindowAccessibleName(hwnd, win::toolkit::AccessibleColorName(color).c_str());
}

BOOL SetListItemAccessibleColor(HWND list, int index, COLORREF color) {
    if (!win::user::Find(list) || index < 0 || index >= win::toolkit::NativeListCount(list))
        return FALSE;
    const std::string spoken =
        win::toolkit::NativeListText(list, index) + ", " + win::toolkit::AccessibleColorName(color);
    return win::toolkit::SetNativeListItemAccessibleName(list, index, spoken.c_str()) ? TRUE
                                                                                      : FALSE;
}

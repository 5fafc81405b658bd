#include "win/user/accessible.h"

#include <string>

#include "win/toolkit/accessible.h"
#include "win/toolkit/nativecontrols.h"
#include "win/user/windowrecord.h"

BOOL SetWindowAccessibleName(HWND hwnd, LPCSTR name) {
    win::user::WindowRecord* w = win::user::Find(hwnd);
    if (!w)
        return FALSE;
    win::qt::SetNativeAccessibleName(hwnd, name ? name : "");
    return TRUE;
}

BOOL SetWindowAccessibleDescription(HWND hwnd, LPCSTR description) {
    win::user::WindowRecord* w = win::user::Find(hwnd);
    if (!w)
        return FALSE;
    win::qt::SetNativeAccessibleDescription(hwnd, description ? description : "");
    return TRUE;
}

BOOL SetWindowAccessibleColor(HWND hwnd, COLORREF color) {
    return SetWindowAccessibleName(hwnd, win::qt::AccessibleColorName(color).c_str());
}

BOOL SetListItemAccessibleColor(HWND list, int index, COLORREF color) {
    if (!win::user::Find(list) || index < 0 || index >= win::qt::NativeListCount(list))
        return FALSE;
    const std::string spoken =
        win::qt::NativeListText(list, index) + ", " + win::qt::AccessibleColorName(color);
    return win::qt::SetNativeListItemAccessibleName(list, index, spoken.c_str()) ? TRUE : FALSE;
}

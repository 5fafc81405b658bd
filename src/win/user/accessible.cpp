#include "win/user/accessible.h"

#include "win/toolkit/accessible.h"
#include "win/user/windowrecord.h"

BOOL SetWindowAccessibleName(HWND hwnd, LPCSTR name) {
    win::user::WindowRecord* w = win::user::Find(hwnd);
    if (!w)
        return FALSE;
    win::qt::SetNativeAccessibleName(hwnd, name ? name : "");
    return TRUE;
}

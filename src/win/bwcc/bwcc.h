// The Borland-style dialog classes: "BorDlg", "BorShade", "BorBtn",
// "BorRadio", "BorCheck", and the library's message box.
#pragma once

#include "win/types.h"
#include "win/user/shadestyles.h"

// Entry 11: makes the control classes available; returns the version.
WORD BWCCGetVersion();
// Entry 9: a modal message box.
int BWCCMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);

// The Borland-style dialog classes: "BorDlg", "BorShade", "BorBtn",
// "BorRadio", "BorCheck", and the library's message box.
#pragma once

#include "win/types.h"

// BWCC shade styles for "BorShade"
constexpr DWORD BSS_GROUP = 1;
constexpr DWORD BSS_HDIP = 2;
constexpr DWORD BSS_VDIP = 3;
constexpr DWORD BSS_HBUMP = 4;
constexpr DWORD BSS_VBUMP = 5;

// Entry 11: makes the control classes available; returns the version.
WORD BWCCGetVersion();
// Entry 9: a modal message box.
int BWCCMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags);

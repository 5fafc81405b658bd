// The dialog controls: the standard "BUTTON", "LISTBOX" and "STATIC", and
// BWCC's "BorBtn", "BorRadio", "BorCheck", "BorShade". Their procedures say
// what the messages mean; their widgets are the toolkit's.
#pragma once

#include "win/types.h"

namespace win::user {

// Both are idempotent. The Borland ones come with the standard ones and
// BWCC's dialog class, "BorDlg"; BWCC's entry point asks for them, and so
// does every dialog, which may use them without the program having asked.
void RegisterControlClasses();
void RegisterBorlandClasses();

// What every control's widget shows of its text and its enabled state;
// the rest as any window.
LRESULT DefControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ShadeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace win::user

// A dialog procedure that notes each WM_COMMAND it is sent, as (control
// id, notification code), for tests of what the controls tell their
// dialog.
#pragma once

#include <utility>
#include <vector>

#include "win/windows.h"

namespace commandnotes {

inline std::vector<std::pair<int, int>> Notes;

inline BOOL NoteProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message != WM_COMMAND)
        return FALSE;
    Notes.emplace_back(LOWORD(DWORD(wParam)), HIWORD(DWORD(wParam)));
    return TRUE;
}

} // namespace commandnotes

// Where the tests' library (testhooks.cpp, which the program does not
// link) looks into USER or changes what it does. Every pointer is null in
// the program: a test's record or refusal costs the program one
// comparison where it could happen, and no test code or state.
#pragma once

#include "win/types.h"

namespace win::user {

struct Observers {
    // Asked by SetTimer: true makes this call fail.
    bool (*RefuseSetTimer)() = nullptr;
    // Told of each message box before it is shown.
    void (*MessageBoxShown)(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) = nullptr;
    // Told of each rectangle pushed to the screen (the icon's: icon true).
    void (*Pushed)(HWND hwnd, const RECT& rect, bool icon) = nullptr;
};

inline constinit Observers Observed;

} // namespace win::user

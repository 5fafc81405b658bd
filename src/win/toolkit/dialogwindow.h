// The toolkit side of a dialog window.
#pragma once

#include "win/types.h"

namespace win::toolkit {

// Keeps a dialog usable while its owner is disabled: the toolkit would
// otherwise disable the owner's windows with it, which Windows does not.
void KeepDialogEnabled(HWND dialog);
// A dialog without a minimize box that the window manager minimizes all
// the same comes back at once, and so does its owner minimized with it,
// before the program hears of either: neither is left out of reach.
void KeepDialogReachable(HWND dialog, HWND owner);
// Whether the toolkit last saw a Shift key held down.
bool ShiftPressed();

} // namespace win::toolkit

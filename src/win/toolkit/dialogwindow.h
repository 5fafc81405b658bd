// The toolkit side of a dialog window.
#pragma once

#include "win/types.h"

namespace win::qt {

// Keeps a dialog usable while its owner is disabled: the toolkit would
// otherwise disable the owner's windows with it, which Windows does not.
void KeepDialogEnabled(HWND dialog);
// Whether the toolkit last saw a Shift key held down.
bool ShiftPressed();

} // namespace win::qt

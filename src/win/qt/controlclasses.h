// The dialog controls as real Qt widgets: the standard "BUTTON", "LISTBOX"
// and "STATIC", and BWCC's "BorBtn", "BorRadio", "BorCheck", "BorShade".
#pragma once

namespace win::qt {

// Both are idempotent.
void RegisterControlClasses();
void RegisterBorlandControlClasses();

} // namespace win::qt

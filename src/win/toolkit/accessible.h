// The accessible name of a window's widget, the one QAccessible reports.
// Qt-free: USER includes it.
#pragma once

#include <string>

#include "win/types.h"

namespace win::qt {

// "" leaves the widget to its title. An unchanged name sends no event.
void SetNativeAccessibleName(HWND hwnd, const char* name);

// Tests: the name QAccessible reports for the window's widget
// ("" when it has no interface).
std::string AccessibleNameForTest(HWND hwnd);

} // namespace win::qt

// What assistive technology (a screen reader, through AT-SPI) learns of our
// windows and controls beyond what the toolkit says by itself. Qt-free:
// USER includes it.
#pragma once

#include <string>

#include "win/types.h"

namespace win::toolkit {

// Installs the roles, names and relations below; the platform calls it once
// the application object exists.
void InstallAccessibility();

// "" leaves the widget to its title. An unchanged name sends no event.
void SetNativeAccessibleName(HWND hwnd, const char* name);
// The same for the description: what a screen reader adds to the name
// when the window gets the focus or the user asks where they are.
void SetNativeAccessibleDescription(HWND hwnd, const char* description);

// What a screen reader reads for a list entry in place of its text; ""
// for its text. False for no such list or entry.
bool SetNativeListItemAccessibleName(HWND list, int index, const char* name);

// Tests: what the toolkit tells a screen reader of the window ("" when it has
// no interface).
std::string AccessibleNameForTest(HWND hwnd);
std::string AccessibleDescriptionForTest(HWND hwnd);
// What it tells as the name of a list's entry ("" for none).
std::string AccessibleListItemNameForTest(HWND list, int index);

} // namespace win::toolkit

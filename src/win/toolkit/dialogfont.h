// The font a dialog's controls are laid out and drawn in.
#pragma once

#include "win/types.h"

namespace win::toolkit {

// The base units of a dialog font: the average character width (of the 52
// letters, rounded) and the character height. A dialog unit is a quarter
// of the width and an eighth of the height.
struct DialogBaseUnits {
    int CharWidth = 0;
    int CharHeight = 0;
};

// A null face name is the system font. `percent` below 100 takes the font
// that much smaller, for a dialog that would not fit its screen.
DialogBaseUnits DialogFontUnits(const char* faceName, int pointSize, int percent = 100);
// Gives the dialog's widget that font, so that its controls inherit it.
void UseDialogFont(HWND dialog, const char* faceName, int pointSize, int percent = 100);

} // namespace win::toolkit

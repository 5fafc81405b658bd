// What every control widget shares: set-up from the window it stands for,
// and the dialog keyboard handed to USER.
#pragma once

#include "win/qt/nativeclass.h"

namespace win::toolkit {

// Common set-up of a control widget made by a factory: geometry, enabled
// and visible from the style, and the key handling that hands dialog keys
// (Tab, Enter, Esc, mnemonics, arrows the control does not want) to the
// dialog manager.
void SetUpControl(QWidget* widget, const NativeCreate& create);
// The property of a dialog widget that holds the radio group (a
// QButtonGroup) that the next auto radio button joins; a control with
// WS_GROUP ends it.
constexpr const char* GroupProperty = "tickwell.radioGroup";

} // namespace win::toolkit

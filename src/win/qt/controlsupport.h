// What every control widget shares: the window it stands for, notifying
// its parent, and the dialog keyboard.
#pragma once

#include "win/types.h"

class QWidget;

namespace win::qt {

struct NativeCreate;

// Common set-up of a control widget made by a factory: geometry, enabled
// and visible from the style, and the key handling that hands dialog keys
// (Tab, Enter, Esc, mnemonics, arrows the control does not want) to the
// dialog manager as messages.
void SetUpControl(QWidget* widget, const NativeCreate& create);
// The property of a dialog widget that holds the radio group (a
// QButtonGroup) that the next auto radio button joins; a control with
// WS_GROUP ends it.
constexpr const char* GroupProperty = "tickwell.radioGroup";
// Sends the parent WM_COMMAND, packed MAKELONG(id, code) / control HWND.
void NotifyParent(HWND control, UINT code);
} // namespace win::qt

// The button classes: factory and window procedure.
#pragma once

#include "win/qt/nativeclass.h"

namespace win::qt {

QWidget* MakeButton(const NativeCreate& create, QWidget* parent);
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace win::qt

// The list box class: factory and window procedure.
#pragma once

#include "win/qt/nativeclass.h"

namespace win::qt {

QWidget* MakeListBox(const NativeCreate& create, QWidget* parent);
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace win::qt

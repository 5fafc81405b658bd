// "STATIC" texts and icons, and BWCC's "BorShade" boxes and lines.
#pragma once

#include "win/qt/nativeclass.h"

namespace win::qt {

QWidget* MakeStatic(const NativeCreate& create, QWidget* parent);
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
QWidget* MakeShade(const NativeCreate& create, QWidget* parent);
LRESULT ShadeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace win::qt

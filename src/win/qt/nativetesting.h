// The seam's side of the test hooks (see win/user/testing.h).
#pragma once


#include "win/qt/nativewindow.h"
#include "win/user/testing.h"

namespace win::qt {

class WindowWidget;

// What the tests see of a native window (one record for both sides).
using NativeInfo = win::user::NativeWindowInfo;
NativeInfo NativeInfoOf(const NativeWindow* native);
WindowWidget* WindowWidgetOfNative(const NativeWindow* native);
// Replaces the window manager's frame of every decorated window; null: the real one.
void SetFrameMarginsForTest(const RECT* margins);
const RECT* FakeMargins(); // null when none is set

// The widget table behind WidgetOf/HandleOf.
void RegisterWidget(QWidget* widget, HWND hwnd);
void UnregisterWidget(QWidget* widget);
void KeepTabOrder(QWidget* parent, QWidget* child);

} // namespace win::qt

// The seam's side of the test hooks (see win/user/testing.h).
#pragma once

#include <string>

#include "win/qt/nativewindow.h"

namespace win::qt {

class WindowWidget;

struct NativeInfo {
    bool Exists = false;
    bool Visible = false;
    bool Enabled = false;
    bool Frameless = false;
    bool StaysOnTop = false;
    bool Minimized = false;
    bool HasIcon = false;
    bool Dialog = false;
    bool TransientParent = false;
    RECT Geometry{}; // the native client area
    int MinWidth = 0, MinHeight = 0;
    std::string Title;
};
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

// What the tests ask of the toolkit: a native window's state as the
// toolkit holds it, and input and window-manager actions delivered the
// way the toolkit delivers them. USER's test hooks (win/user/testing.h)
// resolve a window to its native window and call these.
#pragma once

#include <string>
#include <vector>

#include "win/toolkit/nativewindow.h"

namespace win::toolkit {

struct NativeWindowInfo {
    bool Exists = false;
    bool Visible = false;
    bool Enabled = false;
    bool Frameless = false;
    bool StaysOnTop = false;
    bool Minimized = false;
    bool HasIcon = false;
    bool Dialog = false;
    bool TransientParent = false;
    RECT Geometry{}; // the native client area, screen coordinates for a top-level window
    int MinWidth = 0, MinHeight = 0;
    std::string Title;
};
NativeWindowInfo NativeInfoOf(const NativeWindow* native);
// Replaces the window manager's frame of every decorated window; null: the real one.
void SetFrameMarginsForTest(const RECT* margins);
// Replaces the state the X server has each top-level window in (what
// QueryNativeState answers); null: the server's own.
void SetServerStateForTest(const NativeState* state);

enum class NativeMouse { Press, Release, Move };
// x, y in native coordinates (the layer's border included). Send delivers
// at once and runs what the toolkit deferred; Post queues a left-button
// event as a real pointer would.
void SendNativeMouseForTest(NativeWindow* native, NativeMouse action, int x, int y, bool right,
                            unsigned long time);
void PostNativeMouseForTest(NativeWindow* native, NativeMouse action, int x, int y);
// A key press (a toolkit key code) to the widget of any window.
void SendNativeKeyForTest(HWND hwnd, int key, const char* text, bool alt);
void CloseNativeForTest(NativeWindow* native);
void MinimizeNativeForTest(NativeWindow* native);
// The rectangle a check box's or radio button's caption takes (control
// coordinates); empty for any other window.
RECT NativeButtonCaptionForTest(HWND control);
// A control as the toolkit draws it, 0x00RRGGBB rows top to bottom.
std::vector<DWORD> NativeControlPictureForTest(HWND control, int width, int* height);
// The offscreen platform says, at every call, that it cannot hint sizes or
// raise windows: thousands of lines a test binary, that would bury what
// failed. Drops those notices; every other message goes where it went.
void QuietOffscreenNoticesForTest();

} // namespace win::toolkit

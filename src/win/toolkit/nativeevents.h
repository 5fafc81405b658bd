// What the toolkit tells USER about a window: geometry, state, input.
// Called by the toolkit (src/win/qt, or src/win/null in tests) on the one
// thread.
#pragma once

#include "win/types.h"

namespace win::gdi {
class Surface;
}

namespace win::user {

// The image the native window shows, null when the window has gone.
const gdi::Surface* ImageOf(HWND hwnd);

enum class NativeStateChange { Normal, Minimized, Maximized };
// The native window's geometry now: screen coordinates for a top-level
// window, the parent widget's for a child; the window manager's frame
// margins; the state the native window is in.
void NativeGeometryChanged(HWND hwnd, int x, int y, int width, int height, const RECT& margins,
                           NativeStateChange state);
void NativeStateChanged(HWND hwnd, NativeStateChange state);
// The window was activated, or pressed on while disabled: a window that a
// modal box disabled hands the activation on to the box.
void NativeActivated(HWND hwnd);
void NativeFocused(HWND hwnd);
void NativeCloseRequested(HWND hwnd);
// Another client destroyed the native window: the program is told as by
// a close it cannot refuse (a dialog is cancelled; a main window closes,
// and what cannot close goes the way a session end takes it).
void NativeWindowGone(HWND hwnd);
// The native window went to another screen: the image takes that screen's
// scale and the window is painted again whole, so it is sharp there too.
void NativeScreenChanged(HWND hwnd);
// The monitors changed (one unplugged, replaced, moved): a top-level
// window with less than half of itself on any monitor goes, at its size,
// onto the nearest one.
void NativeMonitorsChanged();

// Mouse: `message` is WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
// WM_RBUTTONUP or WM_MOUSEMOVE; x, y in native coordinates (the layer's
// border included); `time` in milliseconds, for double-clicks.
void NativeMouse(HWND hwnd, UINT message, int x, int y, WPARAM keys, long long time);
// A key press: Windows virtual key, the character it typed (0 for none).
void NativeKey(HWND hwnd, UINT vk, unsigned char ch, bool alt);

// The dialog controls (win/toolkit/nativecontrols.h): a control took the
// toolkit's focus; a key reached it (`vk` the Windows virtual key or 0,
// `ch` the letter or digit it typed when `letter`), true when USER took it
// for the dialog manager and the control must not see it; the user
// clicked a button or changed a list's selection.
// NativeControlFocused is true for a control of a dialog: the toolkit
// then also reports the focus (NativeFocused) once its own handling is over.
bool NativeControlFocused(HWND control);
bool NativeDialogKey(HWND control, UINT vk, char ch, bool letter, bool shift, bool alt, bool ctrl);
void NativeClicked(HWND button);
void NativeSelectionChanged(HWND list);

// Session end (logout, SIGTERM...): WM_QUERYENDSESSION to every top-level
// window (TRUE when all agreed), then WM_ENDSESSION and the windows
// destroyed, so that the program's loop ends.
bool QuerySession();
void EndSession();
// At platform stop: every window still there goes, without messages.
void DestroyAllWindows();

} // namespace win::user

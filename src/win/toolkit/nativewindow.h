// What USER asks of the toolkit for one window: a native window (or a
// control widget) that shows the record's retained image and reports
// input and geometry back through win/toolkit/nativeevents.h. Qt-free on
// purpose: USER includes it.
#pragma once

#include <cstdint>
#include <vector>

#include "win/types.h"

namespace win::gdi {
class Surface;
}
namespace win::user {
struct WindowRecord;
}

namespace win::toolkit {

struct NativeWindow;
struct NativeFactory;

// A window of our own drawing. `parent` makes it a child widget; `owner`
// makes a top-level window transient for another one; `dialog` asks for a
// dialog frame; `decorated` for a window manager frame from the start.
NativeWindow* CreateNativeWindow(HWND hwnd, NativeWindow* parent, NativeWindow* owner, bool dialog,
                                 bool decorated);
// A window of a native class: its factory makes the widget.
NativeWindow* CreateNativeControl(HWND hwnd, NativeWindow* parent, const NativeFactory* factory,
                                  const char* text, DWORD style, int id, int x, int y, int width,
                                  int height, void* param);
void DestroyNativeWindow(NativeWindow* native);

// Client area geometry: screen coordinates for a top-level window, the
// parent's native coordinates for a child.
void SetNativeGeometry(NativeWindow* native, int x, int y, int width, int height);
// The window manager's frame around a top-level window (zero when it has
// none, or none is known yet).
RECT NativeFrameMargins(const NativeWindow* native);
// A top-level window's client area and frame as the X server has them
// now, whatever of the window manager's news the toolkit has processed;
// false where there is no server to ask, or where the window is not on the
// screen (the window manager has not shown it yet). `margins` is zero for a
// window whose frame the server does not tell.
bool QueryNativeGeometry(const NativeWindow* native, int& x, int& y, int& width, int& height,
                         RECT& margins);
// A top-level window's state as the X server has it now: iconic by its
// WM_STATE, maximized by its _NET_WM_STATE, whatever of the window
// manager's news the toolkit has processed; false where there is no
// server to ask or no window manager has said.
enum class NativeState { Normal, Minimized, Maximized };
bool QueryNativeState(const NativeWindow* native, NativeState& state);
// The margins a decorated window of this kind has: the best guess for a
// window about to get decorations.
RECT KnownDecorationMargins(bool resizable);

void SetNativeVisible(NativeWindow* native, bool visible, bool activate);
void SetNativeEnabled(NativeWindow* native, bool enabled);
void SetNativeText(NativeWindow* native, const char* text);
// Decorations, resizability and the stay-on-top hint, switched in place.
void SetNativeFrame(NativeWindow* native, bool decorated, bool resizable, bool topMost);
void SetNativeMinimumSize(NativeWindow* native, int width, int height);
void SetNativeState(NativeWindow* native, NativeState state);
void RaiseNative(NativeWindow* native, bool activate);
void FocusNative(NativeWindow* native);

// Pushes a rectangle of the retained image to the screen, now.
void PushNativeRect(NativeWindow* native, const RECT& rect);
// The same for several rectangles, in one repaint.
void PushNativeRects(NativeWindow* native, const std::vector<RECT>& rects);
// Hands the desktop a new window icon (0x00RRGGBB pixels, or 0xAARRGGBB
// when `alpha`).
void SetNativeIcon(NativeWindow* native, const std::uint32_t* pixels, int width, int height, bool alpha);

// Whether the left button is still down (a click may be over already).
bool MoveButtonDown();
// The window manager's move with the pointer; false where it offers none.
bool StartNativeSystemMove(NativeWindow* native);
bool StartNativeSystemResize(NativeWindow* native);
// The window manager's move with the keyboard (arrows, then Enter; the
// pointer moves it too), as a move chosen from a menu starts; false where
// the window manager offers none.
bool StartNativeKeyboardMove(NativeWindow* native);
// The same for a size: the arrows (or the pointer) size it, Enter ends it.
bool StartNativeKeyboardSize(NativeWindow* native);
// Move (or, with `size`, Size) chosen from a menu: the window manager's
// keyboard move where it takes one; else, where it offers none, ignores
// the request (no grab comes) or crawls, the layer's own: the arrows move
// the window, or its bottom-right corner, 8 pixels a key, the pointer's
// movement moves it as far, Enter or a click ends, Esc puts it back.
// Returns when it is over, running `pump` so that messages keep flowing.
void RunNativeKeyboardMoveSize(NativeWindow* native, bool size, void (*pump)());
// Moves the window with the pointer until the button is released, running
// `pump` between events so that messages keep flowing.
// `grab` is where the pointer took the window, in native coordinates.
void RunManualMove(NativeWindow* native, POINT grab, void (*pump)());

// --- the desktop
RECT VirtualDesktop();
// The monitors, the primary one first: each one's rectangle and the part
// of it that panels leave free, in the desktop's coordinates.
struct NativeMonitor {
    RECT Rect;
    RECT Work;
};
std::vector<NativeMonitor> Monitors();
// Tests: these monitors from now on (the first one primary), null for the
// toolkit's again.
void SetMonitorsForTest(const std::vector<NativeMonitor>* monitors);
POINT CursorPosition();
int DoubleClickTime();
int DoubleClickDistance();

// --- the event loop: process what is there, or wait at most `ms` for more
void ProcessNativeEvents();
void WaitNativeEvents(int ms);

// --- popups and boxes
struct MenuEntry {
    const char* Text; // null for a separator
    UINT Id;
    bool Grayed;
};
// Shows a popup at the pointer, or at the window's top left corner when
// `atWindow` (opened from the keyboard); choosing an entry calls
// `chosen(hwnd, id)`. `title` names the menu to assistive technology.
void PopupMenu(HWND hwnd, const MenuEntry* entries, int count, void (*chosen)(HWND, UINT),
               const char* title, bool atWindow);
// A message box, not blocking; `done(result, data)` runs when it is
// answered. CloseMessageBox takes it away without calling `done`.
void* OpenMessageBox(NativeWindow* owner, const char* text, const char* caption, UINT flags,
                     void (*done)(int result, void* data), void* data);
void CloseMessageBox(void* box);

} // namespace win::toolkit

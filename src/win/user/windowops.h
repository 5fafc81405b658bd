// Operations the USER files share: frames, geometry, states, painting.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "win/toolkit/nativewindow.h"
#include "win/user/dialogtemplate.h"
#include "win/user/windowrecord.h"

namespace win::user {

// --- frames and geometry (windowpos.cpp)
// Works out decorations and the layer's border from the style bits.
void ApplyFrame(WindowRecord* w);
// Places the window at an outer rectangle (Windows coordinates), sizing
// its image and sending WM_MOVE/WM_SIZE as the client area changes.
void PlaceWindow(HWND hwnd, const RECT& outer);
// Asks the window for its tracking limits and tells the native window.
void QueryMinMax(HWND hwnd);
// The largest outer size a top-level window can have unless it says
// otherwise: larger than the desktop (a size the user gave a window on a
// larger screen comes back whole), but bounded, since the toolkit keeps a
// backing store of the window's whole size.
POINT DefaultMaxTrackSize();
// After decorations came or went: keep the outer rectangle while the
// window manager reframes the window. `from` is where the client was
// before the frame changed (screen coordinates); without it, where it is.
void StartSettlingAfterFrameChange(WindowRecord* w, const RECT& from);
void StartSettlingAfterFrameChange(WindowRecord* w);
void ShowNative(HWND hwnd, bool activate);
// Before a top-level window is asked whether it may close or the session
// may end: its rectangle becomes the one the server has on the screen, so
// that what the program saves is where the user left the window, however
// much of the window manager's news is still queued.
void LearnPlaceOnScreen(HWND hwnd);
void EnterMinimized(HWND hwnd, bool fromNative);
void EnterMaximized(HWND hwnd, bool fromNative);
void EnterNormal(HWND hwnd, bool fromNative);
WPARAM SizeKind(const WindowRecord* w);

// --- the caption under an icon (iconcaption.cpp)
void CreateIconCaption(HWND hwnd);
void DestroyIconCaption(HWND hwnd);

// --- painting (paint.cpp)
void InvalidateAll(HWND hwnd, bool erase);
void DrawLayerBorder(HWND hwnd);
// Sends what a paint of this window needs now (WM_ICONERASEBKGND first
// while minimized); fills `msg` with the paint message to deliver.
bool NeedsPaint(const WindowRecord* w);
UINT PaintMessageFor(const WindowRecord* w);
void ReleaseAllDCs(HWND hwnd);
void PushIcon(HWND hwnd);
// Records a drawing into the icon and hands the icon to the desktop.
void PushIconRect(HWND hwnd, const RECT& rect);
void PushClassIcon(HWND hwnd);

// --- messages (messagequeue.cpp)
// The one queue: what was posted (input included), and a posted quit.
struct Queue {
    std::deque<MSG> Posted;
    bool Quit = false;
    int QuitCode = 0;
};
Queue& TheQueue();
void PurgeMessages(HWND hwnd);
bool QuitPosted();
void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// --- timers (timer.cpp)
// Every live timer, in the order they were set.
struct Timer {
    HWND Hwnd = nullptr;
    UINT Id = 0;     // what the program asked for; WM_TIMER's wParam
    UINT Handle = 0; // what SetTimer returned
    UINT Period = 0;
    TIMERPROC Proc = nullptr;
    bool Aligned = false;
    long long Due = 0; // wall clock when Aligned, else monotonic
};
std::vector<Timer>& Timers();
void KillWindowTimers(HWND hwnd);
// A due timer's message (removed: its next due time set), false when none.
bool TakeDueTimer(MSG* msg, HWND filter, bool remove);
// Milliseconds until the next timer is due, -1 when there is none.
int MillisecondsToNextTimer();
// When a timer of `period` whole seconds, looked at `now`, is due next.
long long NextAlignedDue(long long now, unsigned period);

// --- menus (menu.cpp)
// At the pointer, or at the window's corner when the keyboard asked.
void ShowSystemMenu(HWND hwnd, bool fromKeyboard);
void FreeSystemMenu(HWND hwnd);

// --- focus (windowattr.cpp)
void ForgetFocus(HWND hwnd);

// --- dialog templates (dialoglookup.cpp)
// The templates tests registered (RegisterTestDialogTemplate), looked up
// before the program's; empty in the program.
std::map<int, const DialogTemplate*>& TestTemplates();

// --- trace (trace.cpp)
void TraceMessage(UINT message);
// The file traced to (TICKWELL_TRACE, opened at the first message), -1 for
// none; and a file opened for tracing to `path` (null or empty: -1).
int& TraceFile();
int OpenTraceFile(const char* path);

} // namespace win::user

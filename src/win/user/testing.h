// Hooks for tests and benchmarks: run the layer without waiting on the
// clock or a person. Not for the program.
#pragma once

#include <string>
#include <vector>

#include "win/toolkit/nativetesting.h"
#include "win/types.h"

namespace win::user {

// --- the queue and timers
// Dispatches, now, every timer the layer's clock says is due; how many.
int RunPendingTimersForTest();
// Dispatches posted and made-up messages until none is left (at most
// `limit`); a WM_QUIT met on the way is put back. How many were dispatched.
int PumpMessagesForTest(int limit = 1000);
void ResetQueueForTest();
// The next SetTimer fails and returns 0.
void FailNextSetTimerForTest();
// Reads TICKWELL_TRACE again (closing the file traced so far): the layer
// reads it once, at the first message, and a test sets it later.
void ReopenTraceForTest();

// --- what is alive, for leak checks
int LiveWindowsForTest(); // every window not yet destroyed, children included
int LiveTimersForTest();

// --- what reached the screen
struct PushedRect {
    HWND Hwnd = nullptr;
    RECT Rect{};       // native window coordinates (the icon's for Icon)
    bool Icon = false; // handed to the desktop as the window's icon
};
// Every push since the last call, oldest first (of the last 256 at most).
std::vector<PushedRect> TakePushedRectsForTest();
// Pushes are recorded only once a test switched it on: the running clock
// keeps no record of its own.
void RecordPushesForTest(bool on);

// --- input as the toolkit delivers it to the window's widget
using MouseAction = win::toolkit::NativeMouse;
// x, y in client coordinates; `time` is the event's timestamp (ms).
void SendMouseForTest(HWND hwnd, MouseAction action, int x, int y, bool right, unsigned long time);
// The same, queued in the toolkit: delivered by its next event processing.
void PostMouseForTest(HWND hwnd, MouseAction action, int x, int y);
// `key` is a Qt key code; `text` what it typed.
void SendKeyForTest(HWND hwnd, int key, const char* text, bool alt);
// The window manager's close button; its minimize and restore.
void RequestCloseForTest(HWND hwnd);
void MinimizeNativelyForTest(HWND hwnd);

// --- the native window
using NativeWindowInfo = win::toolkit::NativeWindowInfo;
NativeWindowInfo NativeInfoForTest(HWND hwnd);
// Pretends the window manager puts this frame around every decorated
// window (null: what it really does). The offscreen platform has none.
void SetFrameMarginsForTest(const RECT* margins);
// Pretends the X server has every top-level window in this state, whatever
// the toolkit has told (null: what the server says; the offscreen platform
// says nothing).
using NativeState = win::toolkit::NativeState;
void SetServerStateForTest(const NativeState* state);
// The pixel of the window's retained image (native coordinates).
DWORD ImagePixelForTest(HWND hwnd, int x, int y);
DWORD IconPixelForTest(HWND hwnd, int x, int y);
// A control as the toolkit draws it now, rows top to bottom (0x00RRGGBB),
// laid out `width` pixels wide for the picture (0: its own width). `height`
// receives the picture's height; empty for a window that is no control.
std::vector<DWORD> ControlPictureForTest(HWND control, int width, int* height);
// The rectangle a check box's or radio button's caption takes as the
// toolkit lays it out (control coordinates): from where its text starts
// to where the text's advance ends, whatever the control's width cuts off.
// Empty for any other window.
RECT ButtonCaptionForTest(HWND control);

// --- the open popup menu
struct PopupItemForTest {
    std::string Text;
    bool Separator = false;
    bool Enabled = true;
};
std::vector<PopupItemForTest> OpenPopupForTest(); // empty when none is open
bool ChoosePopupItemForTest(int position);
void ClosePopupForTest();

// --- message boxes
struct MessageBoxRecord {
    HWND Owner = nullptr;
    std::string Text;
    std::string Caption;
    UINT Flags = 0;
};
// While on, every box is shown and answered with its default button at
// once, from inside its modal loop.
void AutoAnswerMessageBoxesForTest(bool on);
std::vector<MessageBoxRecord> TakeMessageBoxesForTest();

} // namespace win::user

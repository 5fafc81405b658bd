// USER's half of the test hooks that act through the toolkit: a window
// resolved to its native window, then handed on (win/toolkit/nativetesting.h).
#include "win/toolkit/nativetesting.h"
#include "win/user/testing.h"
#include "win/user/windowrecord.h"

namespace win::user {

// Hooks for the mouse, closing, minimizing and native info find the window's record by handle and
// pass on its native window; the key, caption and picture hooks pass the handle as it is. For an
// unknown handle the mouse hooks do nothing, while closing and minimizing still call the toolkit,
// with null.
void SendMouseForTest(HWND hwnd, MouseAction action, int x, int y, bool right, unsigned long time) {
    WindowRecord* w = Find(hwnd);
    if (!w || !w->Native)
        return;
    // Client coordinates start inside the border, so its width is added on both axes: with a
    // border of 1, client (0, 0) goes out as (1, 1).
    win::qt::SendNativeMouseForTest(w->Native, action, x + w->Border(), y + w->Border(), right, time);
}

void PostMouseForTest(HWND hwnd, MouseAction action, int x, int y) {
    WindowRecord* w = Find(hwnd);
    if (!w || !w->Native)
        return;
    win::qt::PostNativeMouseForTest(w->Native, action, x + w->Border(), y + w->Border());
}

void SendKeyForTest(HWND hwnd, int key, const char* text, bool alt) {
    win::qt::SendNativeKeyForTest(hwnd, key, text, alt);
}

void RequestCloseForTest(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    win::qt::CloseNativeForTest(w ? w->Native : nullptr);
}

void MinimizeNativelyForTest(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    win::qt::MinimizeNativeForTest(w ? w->Native : nullptr);
}

NativeWindowInfo NativeInfoForTest(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    // An unknown handle gives a default-made info without asking the toolkit.
    return w ? win::qt::NativeInfoOf(w->Native) : NativeWindowInfo{};
}

void SetFrameMarginsForTest(const RECT* margins) { win::qt::SetFrameMarginsForTest(margins); }

RECT ButtonCaptionForTest(HWND control) { return win::qt::NativeButtonCaptionForTest(control); }

std::vector<DWORD> ControlPictureForTest(HWND control, int width, int* height) {
    return win::qt::NativeControlPictureForTest(control, width, height);
}

} // namespace win::user

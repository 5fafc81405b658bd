#include "window/tickwell.h"

#include "model/settings.h"
#include "win/windows.h"

namespace {

constexpr WORD CaptionAndFrame = 0x00C4; // WS_CAPTION | WS_THICKFRAME, high word
// Keeps everything but the caption, the sizing frame, and, deliberately,
// WS_POPUP, WS_CHILD, WS_MINIMIZE and WS_VISIBLE; ShowWindow brings the
// visibility back below.
constexpr WORD KeepWithoutTitle = 0x0F3B;
constexpr WORD BorderOnly = 0x0080; // WS_BORDER, high word

} // namespace

void SetTitleBar(HWND hwnd, short flag) {
    RECT rect;
    GetWindowRect(hwnd, &rect);
    const DWORD style = DWORD(GetWindowLong(hwnd, GWL_STYLE));
    WORD high = HIWORD(style);
    if (flag) {
        high |= CaptionAndFrame;
        SetWindowLong(hwnd, GWL_STYLE, MAKELONG(LOWORD(style), high));
        WritePrivateProfileString(ClockSection, "Title", "1", ProfileName);
        ClockSettings.HasTitle = 1;
    } else {
        high = WORD((high & KeepWithoutTitle) | BorderOnly);
        SetWindowLong(hwnd, GWL_STYLE, MAKELONG(LOWORD(style), high));
        WritePrivateProfileString(ClockSection, "Title", "0", ProfileName);
        ClockSettings.HasTitle = 0;
    }
    // The same outer rectangle: the client area gives or takes the caption.
    SetWindowPos(hwnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_FRAMECHANGED | SWP_NOZORDER);
    InvalidateRect(hwnd, nullptr, TRUE);
    ShowWindow(hwnd, SW_SHOW);
    ResetNumbersFont();
}

/*
 * Records the clock's minimized state first, then restores the window and stores its normal
 * rectangle, which the TTickwell constructor reads back at the next start.
 */
#include "window/tickwell.h"

#include "model/settings.h"
#include "win/kernel/profilegroup.h"
#include "win/windows.h"

namespace {

void WriteNumber(LPCSTR key, int value) {
    // The longest 32-bit value, -2147483648, takes 11 characters and a terminator.
    char text[16];
    wsprintf(text, "%d", value);
    WritePrivateProfileString(ClockSection, key, text, ProfileName);
}

} // namespace

void SavePlacement(HWND hwnd) {
    // Clocks closing together each write a whole placement, never a mix.
    win::kernel::TProfileGroup group(ProfileName);
    RECT rect;
    GetWindowRect(hwnd, &rect);
    // Tested before ShowWindow below, which ends the minimized state.
    if (IsIconic(hwnd)) {
        WritePrivateProfileString(ClockSection, "Icon", "1", ProfileName);
        WriteNumber("IconX", rect.left);
        WriteNumber("IconY", rect.top);
    } else {
        // A null value deletes the key, so ChooseShowCommand reads its default 0 and picks
        // SW_SHOWNORMAL.
        WritePrivateProfileString(ClockSection, "Icon", nullptr, ProfileName);
        WritePrivateProfileString(ClockSection, "IconX", nullptr, ProfileName);
        WritePrivateProfileString(ClockSection, "IconY", nullptr, ProfileName);
    }
    // Minimized or maximized, what we keep is the normal rectangle.
    ShowWindow(hwnd, SW_SHOWNORMAL);
    GetWindowRect(hwnd, &rect);
    WriteNumber("Width", rect.right - rect.left);
    WriteNumber("Height", rect.bottom - rect.top);
    WriteNumber("X", rect.left);
    WriteNumber("Y", rect.top);
}

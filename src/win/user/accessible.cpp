/*
 * Passes spoken texts for windows and list entries on to the toolkit. The setters look the handle
 * up among the window records and return FALSE, leaving the toolkit alone, when there is no
 * record. Both colour setters take their words from AccessibleColorName: the window one hands them
 * to SetWindowAccessibleName, the list one puts them after the entry's own text.
 */
#include "win/user/accessible.h"

#include <cstdio>
#include <string>

#include "win/toolkit/accessible.h"
#include "win/toolkit/nativecontrols.h"
#include "win/user/windowrecord.h"

BOOL SetWindowAccessibleName(HWND hwnd, LPCSTR name) {
    win::user::WindowRecord* w = win::user::Find(hwnd);
    if (!w)
        return FALSE;
    win::toolkit::SetNativeAccessibleName(hwnd, name ? name : "");
    return TRUE;
}

BOOL SetWindowAccessibleDescription(HWND hwnd, LPCSTR description) {
    win::user::WindowRecord* w = win::user::Find(hwnd);
    if (!w)
        return FALSE;
    win::toolkit::SetNativeAccessibleDescription(hwnd, description ? description : "");
    return TRUE;
}

BOOL SetWindowAccessibleColor(HWND hwnd, COLORREF color) {
    // The temporary string lives until the full expression ends, so c_str() stays valid during the
    // call.
    return SetWindowAccessibleName(hwnd, win::user::AccessibleColorName(color).c_str());
}

BOOL SetListItemAccessibleColor(HWND list, int index, COLORREF color) {
    // A count of zero or less rejects every index.
    if (!win::user::Find(list) || index < 0 || index >= win::toolkit::NativeListCount(list))
        return FALSE;
    const std::string spoken =
        win::toolkit::NativeListText(list, index) + ", " + win::user::AccessibleColorName(color);
    return win::toolkit::SetNativeListItemAccessibleName(list, index, spoken.c_str()) ? TRUE
                                                                                      : FALSE;
}

namespace win::user {

std::string AccessibleColorName(COLORREF color) {
    struct Named {
        DWORD Color;
        const char* Name;
    };
    // The sixteen colours of the standard palette, 0x00BBGGRR.
    static const Named names[] = {
        {0x000000, "black"},       {0xFFFFFF, "white"},       {0x808080, "grey"},
        {0xC0C0C0, "light grey"},  {0x0000FF, "red"},         {0x000080, "dark red"},
        {0x00FF00, "green"},       {0x008000, "dark green"},  {0xFF0000, "blue"},
        {0x800000, "dark blue"},   {0x00FFFF, "yellow"},      {0x008080, "olive"},
        {0xFFFF00, "cyan"},        {0x808000, "teal"},        {0xFF00FF, "magenta"},
        {0x800080, "purple"},
    };
    // The top byte is no part of the colour: 0x020000FF must still match red.
    color &= 0x00FFFFFF;
    for (const Named& n : names)
        if (n.Color == color)
            return n.Name;
    char text[48];
    // Red is the lowest byte: 0x001E140A reads "red 10, green 20, blue 30".
    std::snprintf(text, sizeof text, "red %u, green %u, blue %u", unsigned(color & 0xFF),
                  unsigned((color >> 8) & 0xFF), unsigned((color >> 16) & 0xFF));
    return text;
}

} // namespace win::user

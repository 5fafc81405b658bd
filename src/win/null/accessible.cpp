// What a screen reader would be told, kept on the native window: there is
// no accessibility bus to tell it to.
#include "win/toolkit/accessible.h"

#include <cstdio>

#include "win/null/null.h"

namespace win::toolkit {

void InstallAccessibility() {}

void SetNativeAccessibleName(HWND hwnd, const char* name) {
    if (NativeWindow* n = NativeOf(hwnd))
        n->AccessibleName = name ? name : "";
}

void SetNativeAccessibleDescription(HWND hwnd, const char* description) {
    if (NativeWindow* n = NativeOf(hwnd))
        n->AccessibleDescription = description ? description : "";
}

bool SetNativeListItemAccessibleName(HWND list, int index, const char* name) {
    NativeWindow* n = NativeOf(list);
    if (!n || index < 0 || index >= int(n->ItemNames.size()))
        return false;
    n->ItemNames[index] = name ? name : "";
    return true;
}

std::string AccessibleColorName(DWORD color) {
    struct Named {
        DWORD Color;
        const char* Name;
    };
    // The sixteen colours of the standard palette, 0x00BBGGRR.
    static const Named names[] = {
        {0x000000, "black"},      {0xFFFFFF, "white"},      {0x808080, "grey"},
        {0xC0C0C0, "light grey"}, {0x0000FF, "red"},        {0x000080, "dark red"},
        {0x00FF00, "green"},      {0x008000, "dark green"}, {0xFF0000, "blue"},
        {0x800000, "dark blue"},  {0x00FFFF, "yellow"},     {0x008080, "olive"},
        {0xFFFF00, "cyan"},       {0x808000, "teal"},       {0xFF00FF, "magenta"},
        {0x800080, "purple"},
    };
    color &= 0x00FFFFFF;
    for (const Named& n : names)
        if (n.Color == color)
            return n.Name;
    char text[48];
    std::snprintf(text, sizeof text, "red %u, green %u, blue %u", unsigned(color & 0xFF),
                  unsigned((color >> 8) & 0xFF), unsigned((color >> 16) & 0xFF));
    return text;
}

} // namespace win::toolkit

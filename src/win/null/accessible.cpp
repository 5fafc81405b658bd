// What a screen reader would be told, kept on the native window: there is
// no accessibility bus to tell it to.
#include "win/toolkit/accessible.h"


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

} // namespace win::toolkit

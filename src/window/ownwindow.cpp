// Finding the caption that the window system shows beneath our icon.
#include "window/tickwell.h"

#include <cstdint>

#include "win/windows.h"

HWND IconTitleWindow = nullptr;

namespace {

// One search at a time: the callback runs inside EnumWindows, on our thread.
HWND SearchSkip = nullptr;
HWND SearchFound = nullptr;

WORD InstanceWord(HINSTANCE instance) {
    return WORD(reinterpret_cast<std::uintptr_t>(instance));
}

BOOL FindOwnWindowProc(HWND hwnd, LPARAM instance) {
    if (GetWindowWord(hwnd, GWW_HINSTANCE) == WORD(instance) && hwnd != SearchSkip) {
        SearchFound = hwnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND FindOwnWindow(HWND skip, HINSTANCE instance) {
    SearchFound = nullptr;
    SearchSkip = skip;
    FARPROC proc = MakeProcInstance(reinterpret_cast<FARPROC>(&FindOwnWindowProc), instance);
    EnumWindows(reinterpret_cast<WNDENUMPROC>(proc), LPARAM(InstanceWord(instance)));
    FreeProcInstance(proc);
    return SearchFound;
}

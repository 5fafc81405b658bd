// The end of the session (logout, SIGTERM, SIGHUP, SIGINT) as Windows ends
// one: every top-level window is asked, told, and then destroyed.
#include "win/user/windowops.h"

#include "win/toolkit/nativeevents.h"

namespace win::user {
namespace {

std::vector<HWND> TopLevels() {
    std::vector<HWND> tops;
    for (HWND hwnd : ZOrder())
        if (WindowRecord* w = Find(hwnd); w && !w->IsIconCaption)
            tops.push_back(hwnd);
    return tops;
}

bool Ending = false;

} // namespace

bool QuerySession() {
    bool agreed = true;
    for (HWND hwnd : TopLevels())
        if (Find(hwnd) && !SendMessage(hwnd, WM_QUERYENDSESSION, 0, 0))
            agreed = false;
    if (!agreed)
        for (HWND hwnd : TopLevels())
            SendMessage(hwnd, WM_ENDSESSION, FALSE, 0);
    return agreed;
}

void EndSession() {
    if (Ending)
        return;
    Ending = true;
    std::vector<HWND> tops = TopLevels();
    for (HWND hwnd : tops)
        SendMessage(hwnd, WM_ENDSESSION, TRUE, 0);
    for (HWND hwnd : tops)
        DestroyWindow(hwnd);
    // A program whose window did not post it still has to leave its loop.
    if (!QuitPosted())
        PostQuitMessage(0);
    Ending = false;
}

} // namespace win::user

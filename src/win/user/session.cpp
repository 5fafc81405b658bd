// The end of the session (logout, SIGTERM, SIGHUP, SIGINT) as Windows ends
// one: every top-level window is asked, told, and then destroyed.
#include "win/user/windowops.h"

#include <cstdio>
#include <unistd.h>

#include "win/toolkit/nativeevents.h"
#include "win/user/dialogstate.h"
#include "win/user/modalloop.h"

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
int ModalLoops = 0;

} // namespace

ModalLoopScope::ModalLoopScope() { ++ModalLoops; }
ModalLoopScope::~ModalLoopScope() { --ModalLoops; }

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
    // Told that the session ends, a program is done: the session ends it
    // there. Inside a modal loop, going on would return into the code that
    // opened the dialog, which would carry on as if the user had closed it
    // (the first-start box completing its rule, a dialog's caller redoing
    // the window for a window that is gone). The profile writes are on disk
    // already.
    if (ModalLoops > 0) {
        std::fflush(nullptr);
        ::_exit(0);
    }
    // A program whose window did not post it still has to leave its loop.
    if (!QuitPosted())
        PostQuitMessage(0);
    Ending = false;
}

// No Windows program sees its window destroyed by another: on X any
// client may do it. The program must not go on without it (a clock with
// no window, running for ever), so the window closes, and the close
// cannot be refused.
void NativeWindowGone(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->Destroying)
        return;
    // A modal box is up over it: nothing that would close the window can
    // run before the box returns, and returning would go on with a window
    // that is gone. The program is told as a session end tells it.
    if (w->Style & WS_DISABLED) {
        QuerySession();
        EndSession();
        return;
    }
    SendMessage(hwnd, WM_CLOSE, 0, 0);
    // A dialog that ended is destroyed by its loop.
    if (auto state = win::dlg::StateOf(hwnd); state && state->Ended)
        return;
    if (Find(hwnd))
        DestroyWindow(hwnd);
}

} // namespace win::user

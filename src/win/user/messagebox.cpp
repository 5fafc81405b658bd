// MessageBox: the box is the toolkit's, the modal loop is ours, so that
// every window's messages go on being dispatched while it is up.
#include "win/user/windowops.h"
#include "win/user/modalloop.h"

#include "win/toolkit/nativewindow.h"
#include "win/user/observers.h"

namespace win::user {
namespace {

struct BoxState {
    bool Done = false;
    int Result = IDOK;
};

void Answered(int result, void* data) {
    auto* state = static_cast<BoxState*>(data);
    state->Done = true;
    state->Result = result;
    PostMessage(nullptr, WM_NULL, 0, 0); // wakes the loop below
}

} // namespace

} // namespace win::user

using namespace win::user;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    if (Observed.MessageBoxShown)
        Observed.MessageBoxShown(owner, text, caption, flags);
    WindowRecord* o = Find(owner);
    BoxState state;
    void* box = win::toolkit::OpenMessageBox(o ? o->Native : nullptr, text, caption, flags,
                                             Answered, &state);
    win::user::ModalLoopScope modal;
    while (!state.Done) {
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The program is ending: take the box away and let the outer
            // loop see the quit too.
            win::toolkit::CloseMessageBox(box);
            PostQuitMessage(static_cast<int>(msg.wParam));
            return IDCANCEL;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return state.Result;
}

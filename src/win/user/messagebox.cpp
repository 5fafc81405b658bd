// MessageBox: the box is the toolkit's, the modal loop is ours, so that
// every window's messages go on being dispatched while it is up.
#include "win/user/windowops.h"
#include "win/user/modalloop.h"

#include "win/toolkit/popuptesting.h"
#include "win/user/testing.h"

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

std::vector<MessageBoxRecord>& Shown() {
    static auto* shown = new std::vector<MessageBoxRecord>;
    return *shown;
}

} // namespace

void AutoAnswerMessageBoxesForTest(bool on) { win::qt::SetMessageBoxAutoAnswer(on); }

std::vector<MessageBoxRecord> TakeMessageBoxesForTest() {
    std::vector<MessageBoxRecord> out;
    out.swap(Shown());
    return out;
}

} // namespace win::user

using namespace win::user;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    Shown().push_back(MessageBoxRecord{owner, text ? text : "", caption ? caption : "", flags});
    WindowRecord* o = Find(owner);
    BoxState state;
    void* box = win::qt::OpenMessageBox(o ? o->Native : nullptr, text, caption, flags, Answered, &state);
    win::user::ModalLoopScope modal;
    while (!state.Done) {
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The program is ending: take the box away and let the outer
            // loop see the quit too.
            win::qt::CloseMessageBox(box);
            PostQuitMessage(static_cast<int>(msg.wParam));
            return IDCANCEL;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return state.Result;
}

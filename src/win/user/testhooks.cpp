// USER's test hooks, in the tests' library only: what the tests read of
// USER's state, the records they keep through USER's observers
// (observers.h), and the hooks that act through the toolkit, a window
// resolved to its native window, then handed on (win/toolkit/nativetesting.h).
#include "win/user/testing.h"

#include <cstdlib>

#include <unistd.h>

#include "win/toolkit/nativetesting.h"
#include "win/toolkit/popuptesting.h"
#include "win/user/observers.h"
#include "win/user/windowops.h"
#include "win/user/windowrecord.h"

namespace win::user {

namespace {


std::vector<MessageBoxRecord>& Shown() {
    static auto* shown = new std::vector<MessageBoxRecord>;
    return *shown;
}

std::vector<PushedRect>& Pushed() {
    static auto* pushed = new std::vector<PushedRect>;
    return *pushed;
}

// A test that never takes the record keeps only the latest pushes, so a
// long run does not grow by a push a second.
constexpr std::size_t PushRecordLimit = 256;

void NotePush(HWND hwnd, const RECT& rect, bool icon) {
    std::vector<PushedRect>& pushed = Pushed();
    if (pushed.size() >= PushRecordLimit)
        pushed.erase(pushed.begin(), pushed.begin() + PushRecordLimit / 2);
    pushed.push_back(PushedRect{hwnd, rect, icon});
}

// Once the one refusal asked for is made, SetTimer is left alone again.
bool RefuseOnce() {
    Observed.RefuseSetTimer = nullptr;
    return true;
}

// Linked into a test, the library records the boxes from the start: one
// shown before the test first asks is recorded too.
const bool Watching = [] {
    Observed.MessageBoxShown = [](HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
        Shown().push_back(MessageBoxRecord{owner, text ? text : "", caption ? caption : "", flags});
    };
    return true;
}();

} // namespace

// --- the queue and timers

int RunPendingTimersForTest() {
    int count = 0;
    MSG msg;
    // Each timer at most once: taking one reschedules it into the future.
    for (int i = 0, n = LiveTimersForTest(); i < n && TakeDueTimer(&msg, nullptr, true); ++i) {
        DispatchMessage(&msg);
        ++count;
    }
    return count;
}

int PumpMessagesForTest(int limit) {
    int count = 0;
    MSG msg;
    while (count < limit && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        ++count;
    }
    return count;
}

// Every posted message and a posted quit dropped, as at the start.
void ResetQueueForTest() {
    TheQueue().Posted.clear();
    TheQueue().Quit = false;
}

void FailNextSetTimerForTest() { Observed.RefuseSetTimer = RefuseOnce; }

// The file traced so far is closed: a test reads it whole.
void ReopenTraceForTest() {
    int& fd = TraceFile();
    if (fd >= 0)
        ::close(fd);
    fd = OpenTraceFile(std::getenv("TICKWELL_TRACE"));
}

// --- what is alive

int LiveWindowsForTest() { return static_cast<int>(AllWindows().size()); }
int LiveTimersForTest() { return static_cast<int>(Timers().size()); }

// --- what reached the screen

std::vector<PushedRect> TakePushedRectsForTest() {
    std::vector<PushedRect> out;
    out.swap(Pushed());
    return out;
}

// Pushes are recorded only once a test switched it on: a benchmark linked
// with this library pushes as the program does.
void RecordPushesForTest(bool on) {
    Observed.Pushed = on ? NotePush : nullptr;
    if (!on)
        Pushed().clear();
}

DWORD ImagePixelForTest(HWND hwnd, int x, int y) {
    WindowRecord* w = Find(hwnd);
    return w ? w->Image.Pixel(x, y) : 0;
}

DWORD IconPixelForTest(HWND hwnd, int x, int y) {
    WindowRecord* w = Find(hwnd);
    return w ? w->Icon.Pixel(x, y) : 0;
}

// --- the open popup menu and message boxes

std::vector<PopupItemForTest> OpenPopupForTest() {
    std::vector<PopupItemForTest> out;
    for (const auto& item : win::toolkit::OpenPopupItems())
        out.push_back({item.Text, item.Separator, item.Enabled});
    return out;
}

bool ChoosePopupItemForTest(int position) {
    return win::toolkit::TriggerOpenPopupItem(position);
}
void ClosePopupForTest() {
    win::toolkit::CloseOpenPopup();
}

void AutoAnswerMessageBoxesForTest(bool on) {
    win::toolkit::SetMessageBoxAutoAnswer(on);
}

std::vector<MessageBoxRecord> TakeMessageBoxesForTest() {
    std::vector<MessageBoxRecord> out;
    out.swap(Shown());
    return out;
}

// --- input and the native window

void SendMouseForTest(HWND hwnd, MouseAction action, int x, int y, bool right, unsigned long time) {
    WindowRecord* w = Find(hwnd);
    if (!w || !w->Native)
        return;
    win::toolkit::SendNativeMouseForTest(w->Native, action, x + w->Border(), y + w->Border(), right,
                                         time);
}

void PostMouseForTest(HWND hwnd, MouseAction action, int x, int y) {
    WindowRecord* w = Find(hwnd);
    if (!w || !w->Native)
        return;
    win::toolkit::PostNativeMouseForTest(w->Native, action, x + w->Border(), y + w->Border());
}

void SendKeyForTest(HWND hwnd, int key, const char* text, bool alt) {
    win::toolkit::SendNativeKeyForTest(hwnd, key, text, alt);
}

void RequestCloseForTest(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    win::toolkit::CloseNativeForTest(w ? w->Native : nullptr);
}

void MinimizeNativelyForTest(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    win::toolkit::MinimizeNativeForTest(w ? w->Native : nullptr);
}

NativeWindowInfo NativeInfoForTest(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? win::toolkit::NativeInfoOf(w->Native) : NativeWindowInfo{};
}

void SetFrameMarginsForTest(const RECT* margins) {
    win::toolkit::SetFrameMarginsForTest(margins);
}

RECT ButtonCaptionForTest(HWND control) {
    return win::toolkit::NativeButtonCaptionForTest(control);
}

std::vector<DWORD> ControlPictureForTest(HWND control, int width, int* height) {
    return win::toolkit::NativeControlPictureForTest(control, width, height);
}
void SetServerStateForTest(const NativeState* state) {
    win::toolkit::SetServerStateForTest(state);
}

} // namespace win::user

void win::RegisterTestDialogTemplate(int id, const DialogTemplate* dialog) {
    if (dialog)
        user::TestTemplates()[id] = dialog;
    else
        user::TestTemplates().erase(id);
}

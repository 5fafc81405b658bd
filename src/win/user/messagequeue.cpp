// The one message queue of the one thread. Posted and input messages come
// first; WM_PAINT is made up only when nothing else is waiting and some
// window needs painting; WM_TIMER last, at most one per timer.
#include "win/user/windowops.h"

#include "win/kernel/check.h"
#include "win/kernel/kernel.h"
#include "win/kernel/profilenotice.h"
#include "win/kernel/timesource.h"

namespace win::user {

Queue& TheQueue() {
    static Queue* queue = new Queue;
    return *queue;
}

namespace {

bool InRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool ForFilter(HWND target, HWND filter) {
    return !filter || target == filter || IsDescendant(filter, target);
}

// Where the pointer was at the last mouse input, in screen pixels: each
// message's pt, as Windows gives it. Asking the toolkit is a round trip to
// the X server for every message made, and the first paint's waited behind
// the window manager's work on the new window.
POINT& LastPointer() {
    static POINT pointer{};
    return pointer;
}

// A message whose lParam is a client point.
bool IsMouseMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MOUSELAST; }

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    m.pt = LastPointer();
    return m;
}

bool TakePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    auto& posted = TheQueue().Posted;
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!InRange(it->message, first, last) || !ForFilter(it->hwnd, filter))
            continue;
        // A message for a window that went away is dropped, like Windows does.
        if (it->hwnd && !Find(it->hwnd)) {
            continue;
        }
        *msg = *it;
        if (remove)
            posted.erase(it);
        return true;
    }
    return false;
}

// The first window that needs painting; parents before their children.
WindowRecord* WindowToPaint(HWND filter) {
    for (HWND hwnd : AllWindows()) {
        WindowRecord* w = Find(hwnd);
        if (w && NeedsPaint(w) && ForFilter(hwnd, filter))
            return w;
    }
    return nullptr;
}

bool TakePaint(MSG* msg, HWND filter, UINT first, UINT last, bool remove) {
    WindowRecord* w = WindowToPaint(filter);
    if (!w)
        return false;
    UINT message = PaintMessageFor(w);
    if (!InRange(message, first, last))
        return false;
    HWND hwnd = w->Handle;
    if (remove && message == WM_PAINTICON && w->ErasePending) {
        // The icon's background first, then its picture.
        w->ErasePending = false;
        HDC dc = GetWindowDC(hwnd);
        SendMessage(hwnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(hwnd, dc);
        if (!(w = Find(hwnd)) || !NeedsPaint(w))
            return false;
    }
    *msg = Make(hwnd, message, message == WM_PAINTICON ? TRUE : 0, 0);
    return true;
}

// Everything GetMessage and PeekMessage look at, in Windows' order;
// `native`: the toolkit's events are taken in first.
bool Take(MSG* msg, HWND filter, UINT first, UINT last, bool remove, bool native) {
    if (native)
        win::toolkit::ProcessNativeEvents();
    if (TakePosted(msg, filter, first, last, remove))
        return true;
    Queue& q = TheQueue();
    if (q.Quit) {
        *msg = Make(nullptr, WM_QUIT, static_cast<WPARAM>(q.QuitCode), 0);
        if (remove)
            q.Quit = false;
        return true;
    }
    if (TakePaint(msg, filter, first, last, remove))
        return true;
    if (InRange(WM_TIMER, first, last) && TakeDueTimer(msg, filter, remove))
        return true;
    return false;
}

// A profile file the kernel would not use is told to the user here, when
// the program has nothing else to do: the reads that find it run inside
// WM_CREATE and other handlers, where a box of their own would run a loop
// in the middle of the program's work. One box at a time.
bool TellProfileNotices() {
    static bool telling = false;
    if (telling)
        return false;
    const std::vector<std::string> notices = win::kernel::TakeProfileNotices();
    telling = true;
    for (const std::string& text : notices)
        MessageBox(GetActiveWindow(), text.c_str(), "Tickwell - Error", MB_TASKMODAL | MB_ICONINFORMATION);
    telling = false;
    return !notices.empty();
}

} // namespace

bool QuitPosted() { return TheQueue().Quit; }

void PurgeMessages(HWND hwnd) {
    auto& posted = TheQueue().Posted;
    std::erase_if(posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const WindowRecord* w = Find(hwnd); w && IsMouseMessage(message)) {
        const POINT origin = ClientOrigin(w);
        LastPointer() = POINT{origin.x + static_cast<short>(LOWORD(static_cast<DWORD>(lParam))),
                              origin.y + static_cast<short>(HIWORD(static_cast<DWORD>(lParam)))};
    }
    TheQueue().Posted.push_back(Make(hwnd, message, wParam, lParam));
}

} // namespace win::user

using namespace win::user;

BOOL GetMessage(MSG* msg, HWND hwnd, UINT first, UINT last) {
    WIN_CHECK_LAYER_THREAD();
    MSG local;
    if (!msg)
        msg = &local;
    // The toolkit's events are taken in by the wait, which comes back at
    // once when any are there: a look before it would be a poll of its own
    // on every wake, and a look after each message two more. An event that
    // came while a message was handled is taken a message later, as if it
    // had come a moment later.
    for (;;) {
        if (Take(msg, hwnd, first, last, true, false))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        if (TellProfileNotices())
            continue; // the box's own loop took time: look again
        int wait = MillisecondsToNextTimer();
        // A simulated clock does not wake anybody: look at it often.
        if (wait >= 0 && win::kernel::TimeIsSimulated())
            wait = 1;
        win::toolkit::WaitNativeEvents(wait);
    }
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT first, UINT last, UINT flags) {
    WIN_CHECK_LAYER_THREAD();
    MSG local;
    if (!msg)
        msg = &local;
    return Take(msg, hwnd, first, last, (flags & PM_REMOVE) != 0, true) ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    auto ch = static_cast<unsigned char>((msg->lParam >> 16) & 0xFF);
    if (!ch)
        return FALSE;
    // The character comes next, before anything queued after the key.
    MSG c = *msg;
    c.message = WM_CHAR;
    c.wParam = ch;
    TheQueue().Posted.push_front(c);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    WIN_CHECK_LAYER_THREAD();
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        TraceMessage(WM_TIMER);
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, static_cast<UINT>(msg->wParam), GetTickCount());
        return 0;
    }
    WindowRecord* w = Find(msg->hwnd);
    if (!w || !w->Proc)
        return 0;
    if (msg->message == WM_CLOSE)
        LearnPlaceOnScreen(msg->hwnd);
    TraceMessage(msg->message);
    return w->Proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WIN_CHECK_LAYER_THREAD();
    WindowRecord* w = FindArgument(hwnd);
    if (!w || !w->Proc)
        return 0;
    if (message == WM_CLOSE || message == WM_QUERYENDSESSION)
        LearnPlaceOnScreen(hwnd);
    TraceMessage(message);
    return w->Proc(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WIN_CHECK_LAYER_THREAD();
    if (hwnd && !Find(hwnd))
        return FALSE;
    TheQueue().Posted.push_back(Make(hwnd, message, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    TheQueue().Quit = true;
    TheQueue().QuitCode = exitCode;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

// Window words, texts, relations, enumeration, focus and input.
#include "win/user/windowops.h"

#include <algorithm>
#include <cstring>

#include "win/toolkit/nativeevents.h"
#include "win/user/windowclass.h"

namespace win::user {
namespace {

HWND Focus = nullptr;
HWND Active = nullptr;

HWND TopLevelOf(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    while (w && w->IsChild() && Find(w->Parent))
        w = Find(w->Parent);
    return w ? w->Handle : nullptr;
}

constexpr LPARAM AltFlag = LPARAM(1) << 29;

} // namespace

void ForgetFocus(HWND hwnd) {
    if (Focus == hwnd)
        Focus = nullptr;
    if (Active == hwnd)
        Active = nullptr;
}

const gdi::Surface* ImageOf(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? &w->Image : nullptr;
}

namespace {

// The window a modal box disabled `hwnd` for: the topmost enabled, visible
// top-level window that it owns, or one that such a window owns in turn.
HWND EnabledPopupOf(HWND hwnd) {
    for (HWND top : ZOrder()) {
        WindowRecord* p = Find(top);
        if (!p || p->IsChild() || p->IsIconCaption || !(p->Style & WS_VISIBLE))
            continue;
        HWND owner = p->Parent;
        while (owner && owner != hwnd) {
            WindowRecord* o = Find(owner);
            owner = o ? o->Parent : nullptr;
        }
        if (owner == hwnd && !(p->Style & WS_DISABLED))
            return top;
    }
    return nullptr;
}

// A disabled window that the user clicks or the window manager activates
// hands the activation on to the box that disabled it, as on Windows:
// the keyboard stays with the box (Esc still closes it, Alt+F4 goes to it).
bool ForwardToPopup(WindowRecord* w) {
    if (!(w->Style & WS_DISABLED))
        return false;
    if (HWND popup = EnabledPopupOf(w->Handle)) {
        ZBringToTop(popup);
        win::toolkit::RaiseNative(Find(popup)->Native, true);
    }
    return true;
}

} // namespace

void NativeActivated(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->IsChild())
        return;
    if (ForwardToPopup(w))
        return;
    Active = hwnd;
    ZBringToTop(hwnd);
}

void NativeFocused(HWND hwnd) {
    if (Find(hwnd) && Focus != hwnd)
        SetFocus(hwnd);
}

void NativeCloseRequested(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    // A window disabled by a modal box takes no commands: the box comes
    // forward instead.
    if (!w || ForwardToPopup(w))
        return;
    SendMessage(hwnd, WM_CLOSE, 0, 0);
}

void NativeMouse(HWND hwnd, UINT message, int x, int y, WPARAM keys, long long time) {
    WindowRecord* w = Find(hwnd);
    if (!w || (w->Style & WS_DISABLED))
        return;
    int b = w->Border();
    x -= b;
    y -= b;
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
        // The second press of a double-click, for a class that asks for it.
        bool dbl = w->LastPressButton == message &&
                   time - w->LastPressTime <= win::toolkit::DoubleClickTime() &&
                   std::abs(x - w->LastPressX) <= win::toolkit::DoubleClickDistance() &&
                   std::abs(y - w->LastPressY) <= win::toolkit::DoubleClickDistance();
        bool wants = w->Class && (w->Class->Info.style & CS_DBLCLKS);
        if (dbl && wants) {
            message = message == WM_LBUTTONDOWN ? WM_LBUTTONDBLCLK : WM_RBUTTONDOWN + 2;
            w->LastPressButton = 0; // a third press starts over
        } else {
            w->LastPressButton = message;
            w->LastPressTime = time;
            w->LastPressX = x;
            w->LastPressY = y;
        }
    }
    PostInput(hwnd, message, keys, MAKELPARAM(x, y));
}

void NativeKey(HWND hwnd, UINT vk, unsigned char ch, bool alt) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    // The character the key typed rides in the scan-code byte, for
    // TranslateMessage.
    LPARAM l = 1 | (LPARAM(ch) << 16) | (alt ? AltFlag : 0);
    PostInput(hwnd, WM_KEYDOWN, vk, l);
}

} // namespace win::user

using namespace win::user;

LONG GetWindowLong(HWND hwnd, int index) {
    WindowRecord* w = FindArgument(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE: return static_cast<LONG>(w->Style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->ExStyle);
    default: return 0;
    }
}

// Only the bits change; SetWindowPos(SWP_FRAMECHANGED) makes them take
// effect, and clearing WS_VISIBLE this way leaves the window on the screen.
LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    WindowRecord* w = FindArgument(hwnd);
    if (!w)
        return 0;
    LONG old = GetWindowLong(hwnd, index);
    switch (index) {
    case GWL_STYLE: w->Style = static_cast<DWORD>(value); break;
    case GWL_EXSTYLE: w->ExStyle = static_cast<DWORD>(value); break;
    default: return 0;
    }
    return old;
}

WORD GetWindowWord(HWND hwnd, int index) {
    WindowRecord* w = FindArgument(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWW_HINSTANCE: return LOWORD(static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(w->Instance)));
    case GWW_ID: return static_cast<WORD>(w->Id);
    default: return 0;
    }
}

HWND GetParent(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w && Find(w->Parent) ? w->Parent : nullptr;
}

HWND GetDlgItem(HWND dialog, int id) {
    WindowRecord* w = Find(dialog);
    if (!w)
        return nullptr;
    for (HWND child : w->Children)
        if (WindowRecord* c = Find(child); c && c->Id == id)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w && w->IsChild() ? w->Id : 0;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!Find(hwnd))
        return FALSE;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!Find(hwnd) || !buffer || size <= 0)
        return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM data) {
    if (!proc)
        return FALSE;
    // A snapshot: the callback may create or destroy windows.
    std::vector<HWND> order = ZOrder();
    for (HWND hwnd : order)
        if (Find(hwnd) && !proc(hwnd, data))
            return FALSE;
    return TRUE;
}

int GetSystemMetrics(int index) {
    RECT desk = win::toolkit::VirtualDesktop();
    switch (index) {
    case SM_CXSCREEN: return desk.right - desk.left;
    case SM_CYSCREEN: return desk.bottom - desk.top;
    default: return 0;
    }
}

HWND SetFocus(HWND hwnd) {
    HWND old = Find(Focus) ? Focus : nullptr;
    if (hwnd && !Find(hwnd))
        return old;
    if (hwnd == old)
        return old;
    Focus = hwnd;
    if (old)
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && Focus == hwnd && Find(hwnd)) {
        if (HWND top = TopLevelOf(hwnd))
            Active = top;
        win::toolkit::FocusNative(Find(hwnd)->Native);
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

HWND GetFocus() { return Find(Focus) ? Focus : nullptr; }

HWND GetActiveWindow() { return Find(Active) ? Active : nullptr; }


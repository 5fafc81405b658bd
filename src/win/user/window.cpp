// Creating and destroying windows, and their visible states.
#include "win/user/windowops.h"

#include <algorithm>

#include "win/kernel/check.h"
#include "win/kernel/kernel.h"
#include "win/kernel/timesource.h"
#include "win/rect.h"
#include "win/toolkit/nativeevents.h"
#include "win/user/windowclass.h"

namespace win::user {
namespace {

// Where CW_USEDEFAULT windows go: a cascade, like Windows does it.
RECT DefaultPlace(int x, int y, int width, int height) {
    // The counter moves on only for a defaulted x, which also overrides y. The first such window
    // lands 24 right of and below the desktop's corner, the eighth 192, and the ninth is back at
    // 24.
    static int cascade = 0;
    RECT desk = win::toolkit::VirtualDesktop();
    int dw = desk.right - desk.left, dh = desk.bottom - desk.top;
    if (x == CW_USEDEFAULT) {
        x = desk.left + 24 * (cascade % 8) + 24;
        y = desk.top + 24 * (cascade % 8) + 24;
        ++cascade;
    }
    // A defaulted width discards the height as well. On a 1920 by 1080 desktop at the origin, a
    // window at 24,24 gets 1440 - 24 = 1416 by 810 - 24 = 786; the floors of 100 and 60 keep a
    // far-off position from giving a tiny or negative size.
    if (width == CW_USEDEFAULT) {
        width = std::max(100, dw * 3 / 4 - x);
        height = std::max(60, dh * 3 / 4 - y);
    }
    return RECT{x, y, x + width, y + height};
}

// WS_CAPTION is made of two bits, so it is compared whole: a plain border alone must not pass for
// a caption.
bool IsDialogFrame(DWORD style) {
    return (style & WS_POPUP) && (style & WS_CAPTION) == WS_CAPTION && (style & DS_MODALFRAME);
}

void DestroyTree(HWND hwnd);

// Sends no message of its own: it frees what hangs on the handle, then the record. An unknown
// handle is ignored, so callers need not check after running handlers.
void DestroyRecordOnly(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    ReleaseAllDCs(hwnd);
    KillWindowTimers(hwnd);
    PurgeMessages(hwnd);
    FreeSystemMenu(hwnd);
    ForgetFocus(hwnd);
    win::toolkit::DestroyNativeWindow(w->Native);
    w->Native = nullptr;
    // Only a child is listed in its parent's Children. An owned top-level window has Parent set
    // too, hence the IsChild test; the parent's record may already be gone.
    if (WindowRecord* parent = w->IsChild() ? Find(w->Parent) : nullptr)
        parent->Children.erase(std::remove(parent->Children.begin(), parent->Children.end(), hwnd),
                               parent->Children.end());
    FreeRecord(hwnd);
}

// Windows' order: WM_DESTROY goes to a window before its children (they
// still exist while it answers), WM_NCDESTROY after them.
void DestroyTree(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->Destroying)
        return;
    // Set before the first message, so that a DestroyWindow called from a handler returns FALSE
    // instead of starting a second teardown.
    w->Destroying = true;
    if (w->IconCaption)
        DestroyIconCaption(hwnd);
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    if ((w = Find(hwnd))) {
        // A copy, because each child erases itself from the parent's list as it goes.
        std::vector<HWND> children = w->Children;
        for (HWND child : children)
            DestroyTree(child);
    }
    if (Find(hwnd))
        SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    DestroyRecordOnly(hwnd);
}

} // namespace

// The window procedures hear nothing of this: no WM_DESTROY or WM_NCDESTROY is sent, unlike in
// DestroyWindow.
void DestroyAllWindows() {
    for (HWND hwnd : AllWindows())
        DestroyRecordOnly(hwnd);
}

// Sets the style bit and shows the native window. Only a change from hidden to shown sends
// WM_SHOWWINDOW and asks for painting; a repeated call can still raise and focus a top-level
// window.
void ShowNative(HWND hwnd, bool activate) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    bool wasShown = (w->Style & WS_VISIBLE) != 0;
    w->Style |= WS_VISIBLE;
    if (w->IsIconCaption)
        return;
    win::toolkit::SetNativeVisible(w->Native, true, activate);
    if (!wasShown) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        // The handler may have destroyed the window, so the old pointer cannot be trusted after a
        // message; the same reason is behind the later lookups.
        if (!Find(hwnd))
            return;
        InvalidateAll(hwnd, true);
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        // The first framing keeps the outer rectangle the window was
        // placed at. A dialog placed before any frame was known was sized
        // by its client area alone: it keeps that, the frame's corner where
        // it was placed.
        if ((w = Find(hwnd)) && w->Decorated && !w->IsChild()) {
            StartSettlingAfterFrameChange(w);
            // Placed before any frame was known, it waits for its frame as
            // long as a busy window manager may take to give it.
            if (EqualRect(w->Margins, RECT{})) {
                w->SettleKeepClient = !(w->Style & WS_THICKFRAME);
                w->SettleAwaitsFrame = true;
                w->SettleUntil = win::kernel::MonotonicMilliseconds() + 10000;
            }
        }
    }
    if (activate && !w->IsChild() && Find(hwnd)) {
        ZBringToTop(hwnd);
        SetFocus(hwnd);
    }
}

} // namespace win::user

using namespace win::user;

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, title, style, x, y, width, height, parent, menuOrId, instance, param);
}

// Builds the record, then the native window, and only then sends messages, so that handlers find a
// working handle. A top-level window gets WM_GETMINMAXINFO first; then come WM_NCCREATE,
// WM_CREATE, WM_SIZE and WM_MOVE. Any handler may destroy the window, so the record is looked up
// again after them, and null is returned if it is gone.
HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
    WIN_CHECK_LAYER_THREAD();
    const WindowClass* cls = FindClass(className);
    if (!cls)
        return nullptr;
    WindowRecord* parentRecord = Find(parent);
    // A child cannot exist without a living parent. A top-level window with an unknown parent is
    // still created, just without an owner.
    if ((style & WS_CHILD) && !parentRecord)
        return nullptr;
    WindowRecord* w = NewRecord();
    if (!w)
        return nullptr;
    HWND hwnd = w->Handle;
    w->Class = cls;
    w->ClassName = cls->Name;
    w->Proc = cls->Info.lpfnWndProc;
    w->Text = title ? title : "";
    bool visible = (style & WS_VISIBLE) != 0;
    // The visible bit is held back until the end: ShowNative must find the window hidden, or it
    // would skip WM_SHOWWINDOW and the first painting.
    w->Style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->ExStyle = exStyle;
    w->Instance = instance ? instance : cls->Info.hInstance;
    w->Parent = parentRecord ? parent : nullptr;
    if (style & WS_CHILD) {
        // For a child the menu argument carries the control's id, which GetDlgItem later searches
        // for.
        w->Id = static_cast<int>(reinterpret_cast<std::intptr_t>(menuOrId));
        // Defaults mean something else for a child: position 0,0 and an empty size, with no part
        // in the cascade.
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
        w->Outer = RECT{x, y, x + width, y + height};
        parentRecord->Children.push_back(hwnd);
    } else {
        w->Outer = DefaultPlace(x, y, width, height);
    }
    w->NormalOuter = w->Outer;
    ApplyFrame(w);

    win::toolkit::NativeWindow* parentNative = (style & WS_CHILD) ? parentRecord->Native : nullptr;
    if (cls->Factory) {
        // Native positions count from inside the parent's border: with a border of 1, a control at
        // x 10 is created at 11.
        int b = parentRecord ? parentRecord->Border() : 0;
        w->Native =
            win::toolkit::CreateNativeControl(hwnd, parentNative, cls->Factory, w->Text.c_str(),
                                              style, w->Id, x + b, y + b, width, height, param);
    } else if (!(style & WS_CHILD) || parentNative) {
        // Only a top-level window is given an owner. A plain child whose parent has no native
        // window does not get one either.
        win::toolkit::NativeWindow* owner =
            (!(style & WS_CHILD) && parentRecord) ? parentRecord->Native : nullptr;
        w->Native = win::toolkit::CreateNativeWindow(
            hwnd, parentNative, owner, !(style & WS_CHILD) && IsDialogFrame(style), w->Decorated);
    }
    if (!(style & WS_CHILD)) {
        ZInsert(hwnd, HWND_TOP);
        win::toolkit::SetNativeText(w->Native, w->Text.c_str());
        win::toolkit::SetNativeFrame(w->Native, w->Decorated, (w->Style & WS_THICKFRAME) != 0,
                                     w->TopMost);
        PushClassIcon(hwnd);
    }
    RECT outer = w->Outer;
    if (!(style & WS_CHILD)) {
        // As on Windows, a top-level window is asked for its tracking limits
        // before anything else and is created within them, however small,
        // negative or huge the size it was given. By default a window may be
        // larger than the desktop, within bounds.
        RECT desk = win::toolkit::VirtualDesktop();
        MINMAXINFO info{};
        info.ptMaxSize = POINT{desk.right - desk.left, desk.bottom - desk.top};
        info.ptMinTrackSize = POINT{1, 1};
        info.ptMaxTrackSize = DefaultMaxTrackSize();
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        if (!(w = Find(hwnd)))
            return nullptr;
        // The minimum wins over a smaller maximum, since std::clamp needs ordered bounds: with a
        // minimum of 300 and a maximum of 200 the upper bound becomes 300, and so does the width.
        int width = std::clamp(int(outer.right - outer.left), int(info.ptMinTrackSize.x),
                               std::max(int(info.ptMaxTrackSize.x), int(info.ptMinTrackSize.x)));
        int height = std::clamp(int(outer.bottom - outer.top), int(info.ptMinTrackSize.y),
                                std::max(int(info.ptMaxTrackSize.y), int(info.ptMinTrackSize.y)));
        outer.right = outer.left + width;
        outer.bottom = outer.top + height;
        w->NormalOuter = outer;
    }
    // The record starts from an empty rectangle; the wanted one survives in the local copy and
    // goes to PlaceWindow.
    w->Outer = RECT{};
    PlaceWindow(hwnd, outer);

    // Position and size are the final, clamped ones, while the style is as the caller gave it,
    // WS_VISIBLE included.
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menuOrId;
    cs.hwndParent = parent;
    cs.x = outer.left;
    cs.y = outer.top;
    cs.cx = outer.right - outer.left;
    cs.cy = outer.bottom - outer.top;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = title;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // Zero from WM_NCCREATE, or -1 from WM_CREATE below, refuses the window, which is then torn
    // down in the usual way with its destroy messages.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!Find(hwnd))
        return nullptr;
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The set-up inside WM_CREATE may have destroyed the window.
    if (!(w = Find(hwnd)))
        return nullptr;
    w->Created = true;
    if (!w->Minimized()) {
        SendMessage(hwnd, WM_SIZE, SizeKind(w), MAKELPARAM(w->ClientWidth(), w->ClientHeight()));
        if ((w = Find(hwnd))) {
            // A child's move is reported relative to its parent's client area: origins of 130,95
            // and 100,80 give 30,15.
            POINT p = ClientOrigin(w);
            if (WindowRecord* pr = w->IsChild() ? Find(w->Parent) : nullptr) {
                POINT o = ClientOrigin(pr);
                p = POINT{p.x - o.x, p.y - o.y};
            }
            SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(p.x, p.y));
        }
    }
    QueryMinMax(hwnd);
    if (!Find(hwnd))
        return nullptr;
    if (visible)
        ShowWindow(hwnd, SW_SHOW);
    return Find(hwnd) ? hwnd : nullptr;
}

// FALSE for an unknown window or one already being destroyed. Owned windows go first, each through
// its own full DestroyWindow; children are left to DestroyTree.
BOOL DestroyWindow(HWND hwnd) {
    WindowRecord* w = FindArgument(hwnd);
    if (!w || w->Destroying)
        return FALSE;
    // Owned top-level windows go with their owner.
    for (HWND other : AllWindows()) {
        WindowRecord* o = Find(other);
        if (o && !o->IsChild() && o->Parent == hwnd)
            DestroyWindow(other);
    }
    // Handlers of the owned windows may have destroyed this one meanwhile, which still counts as
    // success.
    if (!(w = Find(hwnd)))
        return TRUE;
    win::toolkit::SetNativeVisible(w->Native, false, false);
    DestroyTree(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }

BOOL IsIconic(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w && w->Minimized() ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w && w->Maximized() ? TRUE : FALSE;
}

// Every ancestor of a child must be visible too. The walk ends at the top-level window, so a
// hidden owner does not matter. The last lookup gives FALSE for an unknown handle, for which the
// loop never runs.
BOOL IsWindowVisible(HWND hwnd) {
    for (WindowRecord* w = Find(hwnd); w; w = w->IsChild() ? Find(w->Parent) : nullptr)
        if (!(w->Style & WS_VISIBLE))
            return FALSE;
    return Find(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w && !(w->Style & WS_DISABLED) ? TRUE : FALSE;
}

// Returns whether the window was disabled before, not whether the call worked. When the state is
// already the wanted one, no message is sent.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    WindowRecord* w = FindArgument(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->Style & WS_DISABLED) ? TRUE : FALSE;
    if (bool(enable) == !wasDisabled)
        return wasDisabled;
    SetStyleBit(w, WS_DISABLED, !enable);
    win::toolkit::SetNativeEnabled(w->Native, enable != FALSE);
    // A disabled window must not keep the keyboard, nor may a descendant of it; the focus is
    // dropped before WM_ENABLE goes out.
    if (!enable && (GetFocus() == hwnd || IsDescendant(hwnd, GetFocus())))
        SetFocus(nullptr);
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL ShowWindow(HWND hwnd, int command) {
    WindowRecord* w = FindArgument(hwnd);
    if (!w)
        return FALSE;
    BOOL wasVisible = (w->Style & WS_VISIBLE) ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE:
        if (wasVisible) {
            w->Style &= ~WS_VISIBLE;
            win::toolkit::SetNativeVisible(w->Native, false, false);
            SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
            if (GetFocus() == hwnd || IsDescendant(hwnd, GetFocus()))
                SetFocus(nullptr);
        }
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        // The normal state is restored before showing, whereas the minimized and maximized states
        // below are entered after it.
        if (w->Minimized() || w->Maximized())
            EnterNormal(hwnd, false);
        ShowNative(hwnd, true);
        break;
    case SW_SHOWNOACTIVATE:
        if (w->Minimized() || w->Maximized())
            EnterNormal(hwnd, false);
        ShowNative(hwnd, false);
        break;
    case SW_SHOW:
        ShowNative(hwnd, true);
        break;
    case SW_SHOWNA:
        ShowNative(hwnd, false);
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        ShowNative(hwnd, false);
        EnterMinimized(hwnd, false);
        break;
    case SW_SHOWMAXIMIZED:
        ShowNative(hwnd, true);
        EnterMaximized(hwnd, false);
        break;
    default:
        return wasVisible;
    }
    return wasVisible;
}

// Geometry and states. Windows speaks of the outer rectangle, window
// manager frame included; the native window is the client area plus the
// layer's own border, so every placement goes through the frame margins.
#include "win/user/windowops.h"

#include <algorithm>

#include "win/kernel/timesource.h"
#include "win/rect.h"
#include "win/toolkit/hidpi.h"
#include "win/toolkit/nativeevents.h"
#include "win/user/windowclass.h"

namespace win::user {
namespace {

constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr WPARAM SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;

RECT MarginsFor(const WindowRecord* w) {
    if (w->IsChild() || !w->Decorated)
        return RECT{};
    RECT m = win::toolkit::NativeFrameMargins(w->Native);
    return EqualRect(m, RECT{})
               ? win::toolkit::KnownDecorationMargins((w->Style & WS_THICKFRAME) != 0)
               : m;
}

// The native client rectangle for an outer rectangle.
RECT NativeRectFor(const WindowRecord* w, const RECT& outer, const RECT& margins) {
    if (w->IsChild()) {
        const WindowRecord* parent = Find(w->Parent);
        int b = parent ? parent->Border() : 0;
        return RECT{outer.left + b, outer.top + b, outer.right + b, outer.bottom + b};
    }
    return RECT{outer.left + margins.left, outer.top + margins.top, outer.right - margins.right,
                outer.bottom - margins.bottom};
}

struct Snapshot {
    POINT Origin;
    int Width, Height;
};

Snapshot Take(const WindowRecord* w) {
    return {ClientOrigin(w), w->ClientWidth(), w->ClientHeight()};
}

POINT MoveOrigin(const WindowRecord* w) {
    POINT p = ClientOrigin(w);
    if (w->IsChild())
        if (const WindowRecord* parent = Find(w->Parent)) {
            POINT o = ClientOrigin(parent);
            p.x -= o.x;
            p.y -= o.y;
        }
    return p;
}

// Tells the window what changed, as Windows does after a move or resize.
void Tell(HWND hwnd, const Snapshot& before) {
    WindowRecord* w = Find(hwnd);
    if (!w || !w->Created)
        return;
    Snapshot after = Take(w);
    bool resized = after.Width != before.Width || after.Height != before.Height;
    bool moved = after.Origin.x != before.Origin.x || after.Origin.y != before.Origin.y;
    if (resized) {
        UINT style = w->Class ? w->Class->Info.style : 0;
        if (((style & CS_HREDRAW) && after.Width != before.Width) ||
            ((style & CS_VREDRAW) && after.Height != before.Height)) {
            InvalidateAll(hwnd, true);
        } else {
            // Only what the resize uncovered.
            if (after.Width > before.Width) {
                RECT r{before.Width, 0, after.Width, after.Height};
                InvalidateRect(hwnd, &r, TRUE);
            }
            if (after.Height > before.Height) {
                RECT r{0, before.Height, after.Width, after.Height};
                InvalidateRect(hwnd, &r, TRUE);
            }
        }
        SendMessage(hwnd, WM_SIZE, SizeKind(w), MAKELPARAM(after.Width, after.Height));
        if ((w = Find(hwnd)) && w->LayerBorder)
            SendMessage(hwnd, WM_NCPAINT, 1, 0);
    }
    if (moved && (w = Find(hwnd))) {
        POINT p = MoveOrigin(w);
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(p.x, p.y));
    }
}

void ResizeImage(WindowRecord* w, int width, int height) {
    w->NativeWidth = std::max(width, 0);
    w->NativeHeight = std::max(height, 0);
    // No window shows more than the desktop holds, whatever size it was
    // given (a control of a dialog template, a size from a program): its
    // image stops there, so that no size can take all memory. Drawing past
    // it is clipped, and the toolkit shows white there.
    const RECT desk = win::toolkit::VirtualDesktop();
    width = std::min(w->NativeWidth, std::max(1, int(desk.right - desk.left)));
    height = std::min(w->NativeHeight, std::max(1, int(desk.bottom - desk.top)));
    // HiDPI: the image holds the device pixels of the window's screen.
    w->Image.SetScale(win::toolkit::DeviceScaleOf(w->Handle));
    if (w->Image.Width() != width || w->Image.Height() != height)
        w->Image.Resize(width, height);
}

void StartSettling(WindowRecord* w, const RECT& from) {
    w->SettleOuter = w->Outer;
    w->SettleFrom = from;
    w->SettleUntil = win::kernel::MonotonicMilliseconds() + 2000;
    w->SettleTries = 0;
    w->SettleRestore = false;
    w->SettleKeepClient = false;
    w->SettleAwaitsFrame = false;
}

// Native changes closer together than this are one burst (a maximize the
// window manager resizes for before it sets the state).
constexpr long long BurstMilliseconds = 400;

// Reframing a window, a window manager leaves the client where it was
// before the frame changed, or puts it where the new frame has it (or at
// the frame's own corner), and may keep any of those sizes for a while.
// Every such position differs from the rectangle the program keeps by the
// frame extents; any other geometry is a move or a size change by the user
// or the window manager, which the window must learn of.
bool IsReframe(const WindowRecord* w, int x, int y, int width, int height, const RECT& want) {
    const RECT& from = w->SettleFrom;
    const RECT& outer = w->SettleOuter;
    auto at = [&](const RECT& r) { return r.left == x && r.top == y; };
    auto sized = [&](const RECT& r) {
        return r.right - r.left == width && r.bottom - r.top == height;
    };
    return (at(from) || at(want) || at(outer)) && (sized(from) || sized(want) || sized(outer));
}

} // namespace

WPARAM SizeKind(const WindowRecord* w) {
    return w->Minimized() ? SIZE_MINIMIZED : w->Maximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

void ApplyFrame(WindowRecord* w) {
    if (w->IsChild()) {
        w->Decorated = false;
        w->LayerBorder = (w->Style & WS_BORDER) != 0;
        return;
    }
    w->Decorated = (w->Style & (WS_DLGFRAME | WS_THICKFRAME)) != 0;
    w->LayerBorder = !w->Decorated && (w->Style & WS_BORDER);
    if (w->ExStyle & WS_EX_TOPMOST)
        w->TopMost = true;
}

void PlaceWindow(HWND hwnd, const RECT& requested) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    if (w->Minimized()) {
        w->NormalOuter = requested;
        return;
    }
    Snapshot before = Take(w);
    RECT outer = requested;
    RECT margins = MarginsFor(w);
    RECT native = NativeRectFor(w, outer, margins);
    int nw = std::max(0, native.right - native.left), nh = std::max(0, native.bottom - native.top);
    w->Outer = outer;
    w->Margins = margins;
    if (!w->Maximized())
        w->NormalOuter = outer;
    ResizeImage(w, nw, nh);
    win::toolkit::SetNativeGeometry(w->Native, native.left, native.top, nw, nh);
    // Children sit inside the client area, which moves with the border.
    for (HWND child : w->Children)
        if (WindowRecord* c = Find(child)) {
            RECT r = NativeRectFor(c, c->Outer, RECT{});
            win::toolkit::SetNativeGeometry(c->Native, r.left, r.top, r.right - r.left,
                                            r.bottom - r.top);
        }
    Tell(hwnd, before);
}

POINT DefaultMaxTrackSize() {
    const RECT desk = win::toolkit::VirtualDesktop();
    return POINT{2 * std::max(1, int(desk.right - desk.left)), 2 * std::max(1, int(desk.bottom - desk.top))};
}

void QueryMinMax(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->IsChild())
        return;
    RECT desk = win::toolkit::VirtualDesktop();
    MINMAXINFO info;
    info.ptMaxSize = POINT{desk.right - desk.left, desk.bottom - desk.top};
    info.ptMaxPosition = POINT{0, 0};
    info.ptMinTrackSize = POINT{1, 1};
    info.ptMaxTrackSize = DefaultMaxTrackSize();
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    if (!(w = Find(hwnd)))
        return;
    // The limit is on the outer rectangle; the native window is inside the frame.
    RECT m = MarginsFor(w);
    win::toolkit::SetNativeMinimumSize(w->Native, info.ptMinTrackSize.x - m.left - m.right,
                                       info.ptMinTrackSize.y - m.top - m.bottom);
}

void EnterMinimized(HWND hwnd, bool fromNative) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->Minimized() || w->IsChild())
        return;
    Snapshot before = Take(w);
    if (!w->Maximized())
        w->NormalOuter = w->Outer;
    w->Style = (w->Style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    w->Outer = RECT{w->NormalOuter.left, w->NormalOuter.top, w->NormalOuter.left + IconSize,
                    w->NormalOuter.top + IconSize};
    if (!fromNative)
        win::toolkit::SetNativeState(w->Native, win::toolkit::NativeState::Minimized);
    if (GetFocus() == hwnd || IsDescendant(hwnd, GetFocus()))
        SetFocus(nullptr);
    CreateIconCaption(hwnd);
    InvalidateAll(hwnd, true);
    (void)before;
    SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(IconSize, IconSize));
    if ((w = Find(hwnd)))
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->Outer.left, w->Outer.top));
    if (Find(hwnd))
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

void EnterMaximized(HWND hwnd, bool fromNative) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->Maximized() || w->IsChild())
        return;
    bool wasMinimized = w->Minimized();
    w->MaximizedFromMargins = w->Margins;
    if (!wasMinimized) {
        w->NormalOuter = w->Outer;
        // The window manager may have resized the window to fill the screen
        // just before it said it maximized it: the rectangle to go back to
        // is the one from before that.
        if (fromNative &&
            win::kernel::MonotonicMilliseconds() - w->NativeChangedAt < BurstMilliseconds) {
            w->NormalOuter = w->SteadyNormalOuter;
            w->MaximizedFromMargins = w->SteadyMargins;
        }
    }
    w->Style = (w->Style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    // The window manager places a maximized window: no rectangle of ours
    // is to be kept against it any longer.
    w->SettleUntil = 0;
    if (wasMinimized) {
        DestroyIconCaption(hwnd);
        PushClassIcon(hwnd);
        w->Outer = w->NormalOuter;
    }
    if (!fromNative)
        win::toolkit::SetNativeState(w->Native, win::toolkit::NativeState::Maximized);
    // The size arrives from the native window; tell the state now.
    if ((w = Find(hwnd))) {
        InvalidateAll(hwnd, true);
        SendMessage(hwnd, WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(w->ClientWidth(), w->ClientHeight()));
    }
}

void EnterNormal(HWND hwnd, bool fromNative) {
    WindowRecord* w = Find(hwnd);
    if (!w || (!w->Minimized() && !w->Maximized()))
        return;
    bool wasMinimized = w->Minimized();
    const bool wasMaximized = w->Maximized();
    w->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (wasMinimized) {
        DestroyIconCaption(hwnd);
        PushClassIcon(hwnd);
    }
    if (!fromNative)
        win::toolkit::SetNativeState(w->Native, win::toolkit::NativeState::Normal);
    RECT outer = w->NormalOuter;
    RECT margins = MarginsFor(w);
    RECT native = NativeRectFor(w, outer, margins);
    w->Outer = outer;
    w->Margins = margins;
    ResizeImage(w, native.right - native.left, native.bottom - native.top);
    win::toolkit::SetNativeGeometry(w->Native, native.left, native.top, native.right - native.left,
                                    native.bottom - native.top);
    // Restoring, the window manager puts back the client rectangle it had
    // before maximizing, framed by the frame of now, some time after it
    // says the window is restored (xfwm4 by way of the maximized client's
    // corner): with the frame changed in between (a title toggled while
    // maximized) that is not the outer rectangle the window is restored
    // to, which is kept whatever the window manager reports for a while.
    if (wasMaximized) {
        StartSettling(w, NativeRectFor(w, outer, w->MaximizedFromMargins));
        w->SettleRestore = true;
    }
    InvalidateAll(hwnd, true);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w->ClientWidth(), w->ClientHeight()));
    if ((w = Find(hwnd))) {
        POINT p = MoveOrigin(w);
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(p.x, p.y));
    }
    if (Find(hwnd))
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

void NativeScreenChanged(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->Destroying || w->IsIconCaption)
        return;
    const int scale = win::toolkit::DeviceScaleOf(hwnd);
    if (scale == w->Image.Scale())
        return;
    // The old picture, resampled, stands until the paint replaces it.
    w->Image.SetScale(scale);
    InvalidateAll(hwnd, true);
    if (w->LayerBorder)
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

void NativeGeometryChanged(HWND hwnd, int x, int y, int width, int height, const RECT& reported,
                           NativeStateChange state) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->Destroying || w->IsIconCaption)
        return;
    // Until the window manager has framed a decorated window it reports no
    // frame; the frame it is going to get is the better answer.
    RECT margins = reported;
    if (!w->IsChild() && w->Decorated && EqualRect(margins, RECT{}))
        margins = win::toolkit::KnownDecorationMargins((w->Style & WS_THICKFRAME) != 0);
    // An iconified X window keeps its normal geometry: nothing to learn.
    if (w->Minimized() || state == NativeStateChange::Minimized)
        return;
    if (w->SettleUntil && w->SettleAwaitsFrame && !EqualRect(reported, RECT{})) {
        w->SettleAwaitsFrame = false;
        w->SettleUntil = win::kernel::MonotonicMilliseconds() + 2000;
    }
    if (w->SettleUntil) {
        if (w->SettleKeepClient) {
            const RECT& client = w->SettleFrom;
            RECT& keep = w->SettleOuter;
            keep.right = keep.left + margins.left + (client.right - client.left) + margins.right;
            keep.bottom = keep.top + margins.top + (client.bottom - client.top) + margins.bottom;
        }
        RECT want = NativeRectFor(w, w->SettleOuter, margins);
        if (win::kernel::MonotonicMilliseconds() > w->SettleUntil || w->SettleTries >= 4 ||
            (!w->SettleRestore && !IsReframe(w, x, y, width, height, want))) {
            w->SettleUntil = 0;
        } else {
            if (want.left != x || want.top != y || want.right - want.left != width ||
                want.bottom - want.top != height) {
                // The window manager reframed the window: keep its outer
                // rectangle where the program put it.
                // The tries are for the window manager's answers to the
                // frame. Before it has come, the reports are the toolkit's
                // echoes of the unframed window's configures (a move and a
                // resize told apart, queued), which pile up while a busy
                // window manager takes its time: they spent the tries, and
                // the frame, when it came, was added to the outer size.
                if (!w->SettleAwaitsFrame)
                    ++w->SettleTries;
                Snapshot before = Take(w);
                w->Margins = margins;
                w->Outer = w->SettleOuter;
                w->NormalOuter = w->Outer;
                ResizeImage(w, want.right - want.left, want.bottom - want.top);
                win::toolkit::SetNativeGeometry(w->Native, want.left, want.top,
                                                want.right - want.left, want.bottom - want.top);
                Tell(hwnd, before);
                return;
            }
        }
    }
    Snapshot before = Take(w);
    RECT outer;
    if (w->IsChild()) {
        const WindowRecord* parent = Find(w->Parent);
        int b = parent ? parent->Border() : 0;
        outer = RECT{x - b, y - b, x - b + width, y - b + height};
    } else {
        outer = RECT{x - margins.left, y - margins.top, x + width + margins.right,
                     y + height + margins.bottom};
    }
    if (EqualRect(outer, w->Outer) && EqualRect(margins, w->Margins) && w->NativeWidth == width &&
        w->NativeHeight == height)
        return;
    if (!w->IsChild()) {
        const long long now = win::kernel::MonotonicMilliseconds();
        if (now - w->NativeChangedAt >= BurstMilliseconds) {
            w->SteadyNormalOuter = w->NormalOuter;
            w->SteadyMargins = w->Margins;
        }
        w->NativeChangedAt = now;
    }
    w->Outer = outer;
    w->Margins = margins;
    if (!w->Maximized() && state == NativeStateChange::Normal)
        w->NormalOuter = outer;
    ResizeImage(w, width, height);
    Tell(hwnd, before);
}

void LearnPlaceOnScreen(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->IsChild() || w->IsIconCaption || w->Destroying || !w->Native)
        return;
    // A restore or a minimize may be on the server before the toolkit has
    // told us of it (mutter sets WM_STATE a moment after it has sent a
    // close): what the close saves is the state the server has now.
    win::toolkit::NativeState state{};
    if (win::toolkit::QueryNativeState(w->Native, state) &&
        (state == win::toolkit::NativeState::Minimized) != w->Minimized()) {
        NativeStateChanged(
            hwnd, state == win::toolkit::NativeState::Minimized   ? NativeStateChange::Minimized
                  : state == win::toolkit::NativeState::Maximized ? NativeStateChange::Maximized
                                                                  : NativeStateChange::Normal);
        if (!(w = Find(hwnd)) || w->Destroying)
            return;
    }
    if (w->Minimized())
        return;
    int x = 0, y = 0, width = 0, height = 0;
    RECT margins{};
    if (!win::toolkit::QueryNativeGeometry(w->Native, x, y, width, height, margins))
        return;
    // A frame the server does not tell is the one the layer knows.
    if (w->Decorated && EqualRect(margins, RECT{}))
        margins = w->Margins;
    NativeGeometryChanged(hwnd, x, y, width, height, margins,
                          w->Maximized() ? NativeStateChange::Maximized : NativeStateChange::Normal);
}

void NativeStateChanged(HWND hwnd, NativeStateChange state) {
    WindowRecord* w = Find(hwnd);
    if (!w || w->Destroying)
        return;
    switch (state) {
    case NativeStateChange::Minimized:
        EnterMinimized(hwnd, true);
        break;
    case NativeStateChange::Maximized:
        EnterMaximized(hwnd, true);
        break;
    case NativeStateChange::Normal:
        EnterNormal(hwnd, true);
        break;
    }
}

void StartSettlingAfterFrameChange(WindowRecord* w, const RECT& from) {
    StartSettling(w, from);
}

void StartSettlingAfterFrameChange(WindowRecord* w) {
    StartSettling(w, NativeRectFor(w, w->Outer, w->Margins));
}

} // namespace win::user

using namespace win::user;

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int width, int height, UINT flags) {
    WindowRecord* w = FindArgument(hwnd);
    if (!w)
        return FALSE;
    bool frameChanged = false;
    if (!(flags & SWP_NOZORDER) && !w->IsChild()) {
        bool topChanged = false;
        if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
            bool top = after == HWND_TOPMOST;
            topChanged = top != w->TopMost;
            w->TopMost = top;
            ZInsert(hwnd, HWND_TOP);
        } else if (after == HWND_BOTTOM) {
            ZInsert(hwnd, HWND_BOTTOM);
        } else if (after == HWND_TOP || !Find(after)) {
            ZInsert(hwnd, HWND_TOP);
            win::toolkit::RaiseNative(w->Native, !(flags & SWP_NOACTIVATE));
        } else {
            ZInsert(hwnd, after);
        }
        if (w->IconCaption && Find(w->IconCaption))
            ZInsert(w->IconCaption, hwnd);
        if (topChanged)
            win::toolkit::SetNativeFrame(w->Native, w->Decorated, (w->Style & WS_THICKFRAME) != 0,
                                         w->TopMost);
    }
    if (flags & SWP_FRAMECHANGED) {
        bool wasDecorated = w->Decorated, hadBorder = w->LayerBorder;
        ApplyFrame(w);
        if (!w->IsChild())
            win::toolkit::SetNativeFrame(w->Native, w->Decorated, (w->Style & WS_THICKFRAME) != 0,
                                         w->TopMost);
        frameChanged = wasDecorated != w->Decorated || hadBorder != w->LayerBorder;
    }
    RECT outer = w->Minimized() ? w->NormalOuter : w->Outer;
    if (!(flags & SWP_NOMOVE)) {
        int dx = x - outer.left, dy = y - outer.top;
        outer = RECT{outer.left + dx, outer.top + dy, outer.right + dx, outer.bottom + dy};
    }
    if (!(flags & SWP_NOSIZE)) {
        outer.right = outer.left + std::max(width, 0);
        outer.bottom = outer.top + std::max(height, 0);
    }
    RECT current = w->Minimized() ? w->NormalOuter : w->Outer;
    // Where the client is now, before a new frame moves it.
    const RECT from = NativeRectFor(w, current, w->Margins);
    bool moved = outer.left != current.left || outer.top != current.top ||
                 outer.right != current.right || outer.bottom != current.bottom;
    if (frameChanged && !moved && w->Maximized() && !w->IsChild()) {
        // A maximized window takes its new frame where it is: the window
        // manager fits frame and client to the screen. A geometry asked for
        // now would read to it as the program leaving the maximized state.
        w->Margins = MarginsFor(w);
    } else if (moved || frameChanged) {
        PlaceWindow(hwnd, outer);
    }
    if (!(w = Find(hwnd)))
        return TRUE;
    // A maximized window has no rectangle of ours to keep: the window
    // manager fits it to the screen.
    if (frameChanged && w->Decorated && !w->IsChild() && !w->Maximized())
        StartSettlingAfterFrameChange(w, from);
    if (flags & SWP_FRAMECHANGED) {
        QueryMinMax(hwnd);
        if (Find(hwnd))
            SendMessage(hwnd, WM_NCPAINT, 1, 0);
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    else if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    if (!SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE))
        return FALSE;
    if (repaint)
        InvalidateAll(hwnd, true);
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    WindowRecord* w = FindArgument(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = w->Outer;
    if (w->IsChild())
        if (WindowRecord* parent = Find(w->Parent)) {
            POINT o = ClientOrigin(parent);
            *rect = RECT{rect->left + o.x, rect->top + o.y, rect->right + o.x, rect->bottom + o.y};
        }
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    WindowRecord* w = FindArgument(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = RECT{0, 0, w->ClientWidth(), w->ClientHeight()};
    return TRUE;
}

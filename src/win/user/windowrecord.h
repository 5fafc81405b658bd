// The window manager's record of one window, and the handle table that
// finds it. Private to USER and its Qt seam.
#pragma once

#include <string>
#include <vector>

#include "win/gdi/surface.h"
#include "win/user/user.h"

namespace win::toolkit {
struct NativeWindow;
}

namespace win::user {

struct WindowClass;

// The icon a minimized window is drawn into, in pixels.
constexpr int IconSize = 64;

struct WindowRecord {
    HWND Handle = nullptr;
    const WindowClass* Class = nullptr;
    std::string ClassName; // as registered, for a class that goes away first
    WNDPROC Proc = nullptr;
    std::string Text;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int Id = 0;
    HINSTANCE Instance = nullptr;
    HWND Parent = nullptr; // the parent of a child, the owner of a top-level window
    std::vector<HWND> Children; // in creation order

    // Windows' window rectangle: screen coordinates for a top-level window
    // (window manager frame included), parent client coordinates for a child.
    RECT Outer{};
    // The rectangle a minimized or maximized window returns to.
    RECT NormalOuter{};
    // The frame the Outer rectangle was last computed with.
    RECT Margins{}; // left, top, right, bottom widths

    // The retained image of the native window: the client area plus the
    // layer's own one-pixel border when the window has one.
    gdi::Surface Image;
    // The native window's size, border included: the image's, except where
    // the image stops at the size of the desktop.
    int NativeWidth = 0;
    int NativeHeight = 0;
    gdi::Surface Icon{IconSize, IconSize, 0xC0C0C0};

    RECT Update{};       // bounding rectangle of the update region, client coordinates
    bool ErasePending = false;
    bool Created = false; // WM_CREATE answered: geometry changes are told
    // After a change of decorations the window manager reframes the window
    // some time later; until then the outer rectangle to keep, and where
    // the client was before the frame changed (screen coordinates).
    RECT SettleOuter{};
    RECT SettleFrom{};
    long long SettleUntil = 0;
    int SettleTries = 0;
    // Settling after a restore from maximized: the window manager puts
    // back a rectangle of its own, which the window's is put over.
    bool SettleRestore = false;
    // Settling a dialog placed before any frame was known: it was sized by
    // its client area, which it keeps; the frame's corner stays put.
    bool SettleKeepClient = false;
    // Shown before any frame was known: the settling time runs from the
    // frame's coming, however late a busy window manager gives it.
    bool SettleAwaitsFrame = false;
    // A window manager that maximizes (or restores) a window may resize it
    // a moment before it says so: the rectangle and frame the window had
    // before such a burst of native changes began, and when the last came.
    RECT SteadyNormalOuter{};
    RECT SteadyMargins{};
    long long NativeChangedAt = 0;
    // The frame the window had when it was maximized.
    RECT MaximizedFromMargins{};
    bool Destroying = false;
    bool TopMost = false;
    bool Decorated = false;   // the native frame has the window manager's decorations
    bool LayerBorder = false; // the layer draws a one-pixel border
    HWND IconCaption = nullptr; // the caption window under the icon, while minimized
    bool IsIconCaption = false;

    // Double-click detection.
    long long LastPressTime = -1000000;
    int LastPressX = 0, LastPressY = 0;
    UINT LastPressButton = 0;

    win::toolkit::NativeWindow* Native = nullptr;

    bool IsChild() const { return (Style & WS_CHILD) != 0; }
    bool Minimized() const { return (Style & WS_MINIMIZE) != 0; }
    bool Maximized() const { return (Style & WS_MAXIMIZE) != 0; }
    int Border() const { return LayerBorder ? 1 : 0; }
    // Size of the client area (the icon while minimized).
    int ClientWidth() const;
    int ClientHeight() const;
};

// --- the handle table: a destroyed window's handle is never valid again
WindowRecord* Find(HWND hwnd);
// The same for the window a call was given: a handle that names none is
// told on the warning channel under the call's name (the caller's, by
// default). For the calls that act on a window, not those that ask whether
// there is one.
WindowRecord* FindArgument(HWND hwnd, const char* call = __builtin_FUNCTION());
WindowRecord* NewRecord();
void FreeRecord(HWND hwnd);
// Every live window, in creation order.
std::vector<HWND> AllWindows();

// --- the z-order of top-level windows, top first
const std::vector<HWND>& ZOrder();
void ZInsert(HWND hwnd, HWND after); // after == HWND_TOP: first of its band
void ZRemove(HWND hwnd);
void ZBringToTop(HWND hwnd);

// --- helpers shared by the USER files
bool IsDescendant(HWND ancestor, HWND hwnd);
void SetStyleBit(WindowRecord* w, DWORD bit, bool on);
// Client rectangle origin in screen coordinates.
POINT ClientOrigin(const WindowRecord* w);

} // namespace win::user

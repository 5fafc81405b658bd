// What a window does with a message its procedure passes on.
#include "win/user/windowops.h"

#include <cstring>

#include "win/gdi/gdi.h"
#include "win/toolkit/dialogwindow.h"
#include "win/user/icons.h"
#include "win/user/windowclass.h"

namespace win::user {
namespace {

constexpr UINT VK_SHIFT_KEY = 0x10, VK_SPACE_KEY = 0x20, VK_APPS_KEY = 0x5D, VK_F4_KEY = 0x73,
               VK_F10_KEY = 0x79;

// A Shift press arrives as a key of its own, before the key it shifts;
// it holds for that next key. (By the time a queued key is handled the
// Shift may already be up again.)
bool ShiftBeforeKey = false;
constexpr LPARAM AltFlag = LPARAM(1) << 29;

// A class background of COLOR_x + 1 stands for that system colour.
HBRUSH BackgroundBrush(const WindowRecord* w) {
    if (!w->Class)
        return nullptr;
    HBRUSH brush = w->Class->Info.hbrBackground;
    auto v = reinterpret_cast<std::uintptr_t>(brush);
    if (v > 0 && v <= 32)
        return GetSysColorBrush(static_cast<int>(v) - 1);
    return brush;
}

void PumpOnce() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void Move(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    HWND top = hwnd;
    while (WindowRecord* t = Find(top)) {
        if (!t->IsChild())
            break;
        top = t->Parent;
    }
    WindowRecord* t = Find(top);
    if (!t || t->Minimized() || t->Maximized())
        return;
    // Move chosen from the menu (SC_MOVE alone, no hit-test code): the
    // button is up by now, so the keyboard moves the window, as the desktop
    // does it, or as the layer does where the desktop does not.
    if ((wParam & 0x000F) == 0) {
        win::toolkit::RunNativeKeyboardMoveSize(t->Native, false, PumpOnce);
        return;
    }
    // A press that is already over was a click: a move started now would
    // follow the pointer with no button to end it.
    if (!win::toolkit::MoveButtonDown())
        return;
    if (win::toolkit::StartNativeSystemMove(t->Native))
        return;
    // No window manager move: follow the pointer ourselves until the
    // button goes up, as Windows' own move loop does.
    POINT grab{static_cast<short>(LOWORD(static_cast<DWORD>(lParam))) + w->Border(),
               static_cast<short>(HIWORD(static_cast<DWORD>(lParam))) + w->Border()};
    win::toolkit::RunManualMove(w->Native, grab, PumpOnce);
}

LRESULT SysCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    switch (wParam & 0xFFF0) {
    case SC_MOVE: Move(hwnd, wParam, lParam); break;
    case SC_SIZE:
        // From the menu, as Move: the button is up, the keyboard sizes.
        if (WindowRecord* w = Find(hwnd); w && !w->Minimized()) {
            if ((wParam & 0x000F) != 0)
                win::toolkit::StartNativeSystemResize(w->Native);
            else
                win::toolkit::RunNativeKeyboardMoveSize(w->Native, true, PumpOnce);
        }
        break;
    case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
    case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
    case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
    default: break; // SC_TASKLIST, SC_NEXTWINDOW...: nothing to switch to here
    }
    return 0;
}

} // namespace
} // namespace win::user

using namespace win::user;

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_SYSCOMMAND: return SysCommand(hwnd, wParam, lParam);
    case WM_SETTEXT: {
        w->Text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (!w->IsChild())
            win::toolkit::SetNativeText(w->Native, w->Text.c_str());
        return TRUE;
    }
    case WM_GETTEXT: {
        if (wParam == 0 || !lParam)
            return 0;
        auto* buffer = reinterpret_cast<char*>(lParam);
        std::size_t n = std::min<std::size_t>(w->Text.size(), wParam - 1);
        std::memcpy(buffer, w->Text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_NCPAINT: DrawLayerBorder(hwnd); return 0;
    case WM_ERASEBKGND: {
        HBRUSH brush = BackgroundBrush(w);
        if (!brush || !wParam)
            return 0;
        RECT r{0, 0, w->ClientWidth(), w->ClientHeight()};
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_ICONERASEBKGND: {
        HBRUSH brush = BackgroundBrush(w);
        if (!brush || !wParam)
            return 0;
        RECT r{0, 0, IconSize, IconSize};
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_PAINTICON: {
        // The class icon, in the middle of the icon.
        if (w->Class && w->Minimized()) {
            const win::IconImage* image = IconOf(w->Class->Info.hIcon);
            if (image) {
                int x = (IconSize - image->Width) / 2, y = (IconSize - image->Height) / 2;
                DrawIconOn(w->Icon, w->Class->Info.hIcon, x, y);
                PushIconRect(hwnd, RECT{x, y, x + image->Width, y + image->Height});
            }
        }
        ValidateRect(hwnd, nullptr);
        return 0;
    }
    case WM_RBUTTONUP:
        if (!w->IsChild() && (w->Style & WS_SYSMENU))
            ShowSystemMenu(hwnd, false);
        return 0;
    case WM_KEYDOWN: {
        if (wParam == VK_SHIFT_KEY) {
            ShiftBeforeKey = true;
            return 0;
        }
        const bool shift = ShiftBeforeKey || win::toolkit::ShiftPressed();
        ShiftBeforeKey = false;
        const bool hasMenu = !w->IsChild() && (w->Style & WS_SYSMENU);
        if (lParam & AltFlag) {
            if (wParam == VK_SPACE_KEY && hasMenu)
                ShowSystemMenu(hwnd, true);
            else if (wParam == VK_F4_KEY)
                PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (hasMenu && (wParam == VK_APPS_KEY || (wParam == VK_F10_KEY && shift))) {
            // The keys that open a context menu open the window's menu:
            // the one way to it from the keyboard where the window manager
            // keeps Alt+Space for its own.
            ShowSystemMenu(hwnd, true);
        }
        return 0;
    }
    default: return 0;
    }
}

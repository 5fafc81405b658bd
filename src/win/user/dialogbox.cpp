// Dialogs from templates: the dialog window, its controls, the modal loop.
#include "win/user/dialogstate.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>

#include "win/user/controlclasses.h"
#include "win/toolkit/dialogfont.h"
#include "win/toolkit/dialogwindow.h"
#include "win/user/controlprotocol.h"
#include "win/user/dialogtemplate.h"
#include "win/user/modalloop.h"
#include "win/user/windowrecord.h"

namespace win::dlg {

namespace {

constexpr LPCSTR StandardDialogClass = "#32770";
// COLOR_BTNFACE: dialogs have the face colour of buttons behind them.
constexpr int ColorBtnFace = 15;

std::map<HWND, std::shared_ptr<DialogState>>& States() {
    static std::map<HWND, std::shared_ptr<DialogState>> states;
    return states;
}

// The record of the dialog CreateWindow is making: its window procedure
// binds it at the first message, so that even WM_CREATE reaches the dialog
// procedure.
std::shared_ptr<DialogState> PendingState;

// a * b / c, rounded half away from zero.
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

HWND TopLevelOf(HWND hwnd) {
    while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = GetParent(hwnd);
    return hwnd;
}

// A dialog goes where its template puts it, from the top left corner of
// its owner's client area (of the screen without an owner), and is then
// kept whole on the monitor that holds the owner; its set-up may move it
// afterwards.
void PlaceByTemplate(HWND dialog, HWND owner, int x, int y) {
    RECT box;
    GetWindowRect(dialog, &box);
    const int width = box.right - box.left;
    const int height = box.bottom - box.top;
    POINT origin{0, 0};
    RECT holder = box;
    if (win::user::WindowRecord* w = owner ? win::user::Find(owner) : nullptr) {
        origin = win::user::ClientOrigin(w);
        GetWindowRect(owner, &holder);
    } else {
        holder = RECT{x, y, x + width, y + height};
    }
    MONITORINFO monitor;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfo(MonitorFromRect(&holder, MONITOR_DEFAULTTONEAREST), &monitor))
        area = monitor.rcWork;
    x += origin.x;
    y += origin.y;
    x = std::max(int(area.left), std::min(x, int(area.right) - width));
    y = std::max(int(area.top), std::min(y, int(area.bottom) - height));
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
}

// The window is made with the client size as its outer size; whatever
// frame the window system adds is then added to it.
void SizeClientArea(HWND dialog, int width, int height) {
    RECT outer;
    RECT client;
    GetWindowRect(dialog, &outer);
    GetClientRect(dialog, &client);
    const int frameX = (outer.right - outer.left) - client.right;
    const int frameY = (outer.bottom - outer.top) - client.bottom;
    if (client.right != width || client.bottom != height)
        SetWindowPos(dialog, nullptr, 0, 0, width + frameX, height + frameY,
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

// The work area of the monitor a dialog opens on: its owner's, else the
// first one.
RECT WorkAreaFor(HWND owner) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT holder = area;
    if (owner && IsWindow(owner))
        GetWindowRect(owner, &holder);
    else
        holder = RECT{0, 0, 1, 1};
    MONITORINFO monitor;
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfo(MonitorFromRect(&holder, MONITOR_DEFAULTTOPRIMARY), &monitor))
        area = monitor.rcWork;
    return area;
}

// Dialog units follow the dialog's font, and a large font (a scaled screen
// whose text is enlarged as well) can make a dialog larger than its
// screen, with its buttons out of reach: it cannot be resized or scrolled.
// Such a dialog is laid out in a smaller font, the largest, in tenths of
// the template's, that leaves room for a frame around it. The layout stays
// the template's.
int FittingFontPercent(const char* face, int points, int cx, int cy, const RECT& area) {
    constexpr int SmallestPercent = 40;
    const int roomX = (area.right - area.left) * 96 / 100;
    const int roomY = (area.bottom - area.top) * 90 / 100;
    int percent = 100;
    for (; percent > SmallestPercent; percent -= 10) {
        const win::toolkit::DialogBaseUnits units =
            win::toolkit::DialogFontUnits(face, points, percent);
        if (MulDiv(cx, units.CharWidth, 4) <= roomX && MulDiv(cy, units.CharHeight, 8) <= roomY)
            break;
    }
    return percent;
}

HWND MakeDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc,
                LPARAM param, std::shared_ptr<DialogState>& state) {
    if (!IS_INTRESOURCE(templateName))
        return nullptr; // FIXME: templates are found by number only
    const DialogTemplate* dialog =
        LookupDialogTemplate(static_cast<int>(reinterpret_cast<std::uintptr_t>(templateName)));
    if (!dialog)
        return nullptr;

    // The program may open a dialog without having asked BWCC for its
    // classes; the dialog still needs them.
    win::user::RegisterBorlandClasses();
    RegisterDialogClass(StandardDialogClass);

    const bool ownFont = (dialog->Style & DS_SETFONT) && dialog->FontName;
    const char* face = ownFont ? dialog->FontName : nullptr;
    const int points = ownFont ? dialog->PointSize : 0;
    const int percent = (dialog->Style & WS_CHILD)
                            ? 100
                            : FittingFontPercent(face, points, dialog->Cx, dialog->Cy,
                                                 WorkAreaFor(owner));
    const win::toolkit::DialogBaseUnits units =
        win::toolkit::DialogFontUnits(face, points, percent);
    auto toX = [&](int du) { return MulDiv(du, units.CharWidth, 4); };
    auto toY = [&](int du) { return MulDiv(du, units.CharHeight, 8); };

    DWORD style = dialog->Style & ~WS_VISIBLE;
    if (!(style & WS_CHILD))
        style |= WS_POPUP;

    state = std::make_shared<DialogState>();
    state->Proc = proc;
    state->InitParam = param;
    std::shared_ptr<DialogState> saved = PendingState;
    PendingState = state;
    HWND hwnd = CreateWindowEx(0, dialog->ClassName ? dialog->ClassName : StandardDialogClass,
                               dialog->Caption ? dialog->Caption : "", style, 0, 0,
                               toX(dialog->Cx), toY(dialog->Cy), owner, nullptr, instance,
                               nullptr);
    PendingState = saved;
    if (!hwnd || !IsWindow(hwnd))
        return nullptr;
    States()[hwnd] = state;

    SizeClientArea(hwnd, toX(dialog->Cx), toY(dialog->Cy));
    if (!(style & WS_CHILD))
        PlaceByTemplate(hwnd, owner, toX(dialog->X), toY(dialog->Y));
    win::toolkit::UseDialogFont(hwnd, face, points, percent);

    for (const DialogItem& item : dialog->Items) {
        HWND control = CreateWindowEx(
            0, item.ClassName, item.Text ? item.Text : "", item.Style | WS_CHILD, toX(item.X),
            toY(item.Y), toX(item.Cx), toY(item.Cy), hwnd,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.Id)), instance, nullptr);
        if (!control) {
            // As on Windows: a dialog one of whose controls cannot be made
            // is not made at all.
            DestroyWindow(hwnd);
            return nullptr;
        }
        state->Controls.push_back(control);
        if ((item.Style & 0x0F) == BS_DEFPUSHBUTTON &&
            (SendMessage(control, win::ctl::WM_GETDLGCODE, 0, 0) & win::ctl::DLGC_DEFPUSHBUTTON))
            state->DefaultId = item.Id;
    }

    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    if (SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(hwnd))
        if (HWND focus = GetNextDlgTabItem(hwnd, nullptr, FALSE))
            FocusControl(hwnd, focus);
    if (!IsWindow(hwnd))
        return nullptr;
    return hwnd;
}

} // namespace

std::shared_ptr<DialogState> StateOf(HWND dialog) {
    auto it = States().find(dialog);
    return it == States().end() ? nullptr : it->second;
}

HWND DialogOf(HWND hwnd) {
    for (HWND w = hwnd; w; w = GetParent(w)) {
        if (StateOf(w))
            return w;
        if (!(GetWindowLong(w, GWL_STYLE) & WS_CHILD))
            break;
    }
    return nullptr;
}

BOOL RegisterDialogClass(LPCSTR className) {
    WNDCLASS wc;
    if (GetClassInfo(nullptr, className, &wc))
        return TRUE;
    wc = WNDCLASS{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefDlgProc;
    wc.hInstance = nullptr;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(ColorBtnFace + 1));
    wc.lpszClassName = className;
    return RegisterClass(&wc) != 0;
}

} // namespace win::dlg

using namespace win::dlg;

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<DialogState> state = StateOf(dialog);
    if (!state && PendingState) {
        state = PendingState;
        PendingState = nullptr;
        States()[dialog] = state;
    }
    if (state && state->Proc) {
        const BOOL handled = state->Proc(dialog, message, wParam, lParam);
        if (message == WM_INITDIALOG)
            return handled;
        if (handled) {
            if (message == WM_NCDESTROY)
                States().erase(dialog);
            return handled;
        }
    }
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_CLOSE:
        // Closing a dialog is pressing its Cancel button.
        SendMessage(dialog, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case WM_COMMAND:
        return 0;
    case WM_SETFOCUS:
        // A dialog hands the focus on to the control that had it last (the
        // first tab stop at the start), as when it is activated again.
        if (state) {
            HWND control = state->Focus && IsWindow(state->Focus)
                               ? state->Focus
                               : GetNextDlgTabItem(dialog, nullptr, FALSE);
            if (control)
                FocusControl(dialog, control);
        }
        return 0;
    case WM_NCDESTROY: {
        LRESULT result = DefWindowProc(dialog, message, wParam, lParam);
        States().erase(dialog);
        return result;
    }
    default:
        return DefWindowProc(dialog, message, wParam, lParam);
    }
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                       LPARAM param) {
    std::shared_ptr<DialogState> state;
    HWND hwnd = MakeDialog(instance, templateName, parent, proc, param, state);
    if (!hwnd)
        return nullptr;
    const win::DialogTemplate* dialog = win::LookupDialogTemplate(
        static_cast<int>(reinterpret_cast<std::uintptr_t>(templateName)));
    if (dialog->Style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOWNORMAL);
    return hwnd;
}

// A real nested loop: every window's messages keep being dispatched while
// the dialog is open, and only the owner is disabled.
int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC proc,
                   LPARAM param) {
    HWND owner = TopLevelOf(parent);
    std::shared_ptr<DialogState> state;
    HWND hwnd = MakeDialog(instance, templateName, owner, proc, param, state);
    if (!hwnd)
        return state && state->Ended ? state->Result : -1;

    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) {
        EnableWindow(owner, FALSE);
        win::toolkit::KeepDialogEnabled(hwnd);
    }
    win::toolkit::KeepDialogReachable(hwnd, owner);
    if (!state->Ended)
        ShowWindow(hwnd, SW_SHOWNORMAL);

    bool quit = false;
    WPARAM quitCode = 0;
    std::optional<win::user::ModalLoopScope> modal(std::in_place);
    while (!state->Ended && IsWindow(hwnd)) {
        MSG msg;
        if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (!IsDialogMessage(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    modal.reset();
    // The owner comes back before the dialog goes, so that the window
    // system hands the activation back to it.
    if (disableOwner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(hwnd))
        DestroyWindow(hwnd);
    // The quit message belongs to the outer loop.
    if (quit)
        PostQuitMessage(static_cast<int>(quitCode));
    return state->Ended ? state->Result : IDCANCEL;
}

BOOL EndDialog(HWND dialog, int result) {
    std::shared_ptr<DialogState> state = StateOf(dialog);
    if (!state)
        return FALSE;
    state->Ended = true;
    state->Result = result;
    // Wakes the modal loop, which may be waiting for a message.
    PostMessage(dialog, WM_NULL, 0, 0);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wParam, lParam) : 0;
}

// The dialog manager's keyboard: Tab and Shift+Tab through the tab stops in
// template order, arrows inside a group, Enter for the default button, Esc
// for Cancel, and the "&" mnemonics with or without Alt.
#include "win/user/dialogstate.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "win/toolkit/dialogwindow.h"
#include "win/user/controlprotocol.h"

namespace win::ctl {

namespace {
bool Shift = false;
} // namespace

bool ShiftDown() { return Shift; }
void SetShiftDown(bool down) { Shift = down; }

} // namespace win::ctl

using namespace win::ctl;
using namespace win::dlg;

namespace {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

bool CanTakeFocus(HWND hwnd) {
    return IsWindow(hwnd) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

LRESULT DialogCode(HWND hwnd) { return hwnd ? SendMessage(hwnd, WM_GETDLGCODE, 0, 0) : 0; }

const std::vector<HWND>* ControlsOf(HWND dialog) {
    std::shared_ptr<DialogState> state = StateOf(dialog);
    return state ? &state->Controls : nullptr;
}

int IndexOf(const std::vector<HWND>& controls, HWND control) {
    auto it = std::find(controls.begin(), controls.end(), control);
    return it == controls.end() ? -1 : static_cast<int>(it - controls.begin());
}

// The character after a single "&" of a control's text, 0 when none.
char MnemonicOf(HWND hwnd) {
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    for (const char* p = text; *p; ++p) {
        if (*p != '&')
            continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(p[1])));
    }
    return 0;
}

void Press(HWND dialog, HWND button) {
    if (!button) {
        SendMessage(dialog, WM_COMMAND, MAKELONG(IDOK, BN_CLICKED), 0);
        return;
    }
    if (IsWindowEnabled(button))
        SendMessage(dialog, WM_COMMAND, MAKELONG(WORD(GetDlgCtrlID(button)), BN_CLICKED),
                    reinterpret_cast<LPARAM>(button));
}

// Enter: the focused push button, else the default one, else IDOK.
void PressDefault(HWND dialog) {
    HWND focus = FocusIn(dialog);
    if (focus && (DialogCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        Press(dialog, focus);
        return;
    }
    if (const std::vector<HWND>* controls = ControlsOf(dialog))
        for (HWND control : *controls)
            if (DialogCode(control) & DLGC_DEFPUSHBUTTON) {
                Press(dialog, control);
                return;
            }
    Press(dialog, GetDlgItem(dialog, IDOK));
}

// The arrows go from control to control of the focus's group, and inside a
// group of radio buttons from button to button. A label or a control that
// is no tab stop (a preview, a decoration) is passed over: the keyboard
// would sit on it with nothing to show or do.
bool ArrowStop(HWND control, bool radiosOnly) {
    const LRESULT code = DialogCode(control);
    if (code & DLGC_RADIOBUTTON)
        return true;
    return !radiosOnly && !(code & DLGC_STATIC) && (StyleOf(control) & WS_TABSTOP);
}

void ArrowMove(HWND dialog, bool previous) {
    HWND focus = FocusIn(dialog);
    const bool radiosOnly = focus && (DialogCode(focus) & DLGC_RADIOBUTTON);
    HWND next = GetNextDlgGroupItem(dialog, focus, previous ? TRUE : FALSE);
    const std::vector<HWND>* controls = ControlsOf(dialog);
    for (int guard = controls ? int(controls->size()) : 0;
         next && next != focus && !ArrowStop(next, radiosOnly) && guard > 0; --guard)
        next = GetNextDlgGroupItem(dialog, next, previous ? TRUE : FALSE);
    if (!next || next == focus || !ArrowStop(next, radiosOnly))
        return;
    FocusControl(dialog, next);
    if (DialogCode(next) & DLGC_RADIOBUTTON)
        SendMessage(next, BM_CLICK, 0, 0);
}

// A mnemonic names a button (pressed) or a static text or group box, which
// hands the focus to the control after it.
bool Mnemonic(HWND dialog, char key) {
    const std::vector<HWND>* controls = ControlsOf(dialog);
    if (!controls || controls->empty() || key == 0)
        return false;
    const char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(key)));
    const int count = static_cast<int>(controls->size());
    const int start = IndexOf(*controls, FocusIn(dialog));
    for (int step = 1; step <= count; ++step) {
        HWND control = (*controls)[(start + step + count) % count];
        if (MnemonicOf(control) != wanted || !CanTakeFocus(control))
            continue;
        const LRESULT code = DialogCode(control);
        if (code & DLGC_STATIC) {
            if (HWND next = GetNextDlgTabItem(dialog, control, FALSE))
                FocusControl(dialog, next);
        } else if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            SendMessage(control, BM_CLICK, 0, 0);
        } else {
            FocusControl(dialog, control);
            SendMessage(control, BM_CLICK, 0, 0);
        }
        return true;
    }
    return false;
}

bool BelongsTo(HWND dialog, HWND hwnd) { return hwnd == dialog || DialogOf(hwnd) == dialog; }

} // namespace

namespace win::dlg {

HWND FocusIn(HWND dialog) {
    HWND focus = GetFocus();
    if (focus && focus != dialog && DialogOf(focus) == dialog)
        return focus;
    std::shared_ptr<DialogState> state = StateOf(dialog);
    if (state && state->Focus && IsWindow(state->Focus))
        return state->Focus;
    return nullptr;
}

void FocusControl(HWND dialog, HWND control) {
    if (std::shared_ptr<DialogState> state = StateOf(dialog))
        state->Focus = control;
    SetFocus(control);
    FocusArrived(control);
}

// A push button with the focus is the default one, so that Enter presses
// it and it is drawn so; with the focus anywhere else the dialog's own
// default button is.
void FocusArrived(HWND control) {
    HWND dialog = DialogOf(control);
    std::shared_ptr<DialogState> state = dialog && dialog != control ? StateOf(dialog) : nullptr;
    if (!state)
        return;
    state->Focus = control;
    const bool onPushButton =
        (DialogCode(control) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
    HWND chosen = onPushButton ? control : GetDlgItem(dialog, state->DefaultId);
    for (HWND button : state->Controls) {
        const LRESULT code = DialogCode(button);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            continue;
        const bool isDefault = (code & DLGC_DEFPUSHBUTTON) != 0;
        if (isDefault != (button == chosen))
            SendMessage(button, BM_SETSTYLE,
                        button == chosen ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

} // namespace win::dlg

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND>* controls = ControlsOf(dialog);
    if (!controls || controls->empty())
        return nullptr;
    const int count = static_cast<int>(controls->size());
    int index = IndexOf(*controls, control);
    if (index < 0)
        index = previous ? 0 : count - 1;
    for (int step = 1; step <= count; ++step) {
        const int i = previous ? (index - step + 2 * count) % count : (index + step) % count;
        HWND candidate = (*controls)[i];
        if ((StyleOf(candidate) & WS_TABSTOP) && CanTakeFocus(candidate))
            return candidate;
    }
    return nullptr;
}

// A group runs from a control with WS_GROUP (or the first control) up to
// the next control with WS_GROUP.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND>* controls = ControlsOf(dialog);
    const int index = controls ? IndexOf(*controls, control) : -1;
    if (index < 0)
        return nullptr;
    int first = index;
    while (first > 0 && !(StyleOf((*controls)[first]) & WS_GROUP))
        --first;
    int end = index + 1;
    while (end < static_cast<int>(controls->size()) && !(StyleOf((*controls)[end]) & WS_GROUP))
        ++end;
    const int size = end - first;
    for (int step = 1; step < size; ++step) {
        const int offset = index - first;
        const int i = first + (previous ? (offset - step + size) % size : (offset + step) % size);
        if (CanTakeFocus((*controls)[i]))
            return (*controls)[i];
    }
    return control;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!msg || !dialog || !BelongsTo(dialog, msg->hwnd))
        return FALSE;
    HWND focus = FocusIn(dialog);
    const LRESULT wants = DialogCode(focus);
    // Alt rides in bit 29 of a key message, as on Windows.
    const bool alt = (msg->lParam & (LPARAM(1) << 29)) != 0;
    switch (msg->message) {
    case WM_KEYDOWN: {
        // A Shift seen in the message stream holds for the next key only:
        // not every source of keys reports its release.
        const bool shift = ShiftDown() || win::toolkit::ShiftPressed();
        if (msg->wParam != VK_SHIFT)
            SetShiftDown(false);
        switch (msg->wParam) {
        case VK_SHIFT:
            SetShiftDown(true);
            break;
        case VK_TAB:
            if (!(wants & DLGC_WANTTAB)) {
                if (HWND next = GetNextDlgTabItem(dialog, focus, shift ? TRUE : FALSE))
                    FocusControl(dialog, next);
                return TRUE;
            }
            break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (!(wants & DLGC_WANTARROWS)) {
                ArrowMove(dialog, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
                return TRUE;
            }
            break;
        case VK_RETURN:
            PressDefault(dialog);
            return TRUE;
        case VK_ESCAPE:
            SendMessage(dialog, WM_COMMAND, MAKELONG(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return TRUE;
        default:
            break;
        }
        // The character a key types comes next, as a mnemonic or for the
        // control.
        TranslateMessage(msg);
        break;
    }
    case WM_KEYUP:
        if (msg->wParam == VK_SHIFT)
            SetShiftDown(false);
        break;
    case WM_CHAR:
        if (alt) {
            if (Mnemonic(dialog, static_cast<char>(msg->wParam)))
                return TRUE;
            break;
        }
        if (wants & DLGC_WANTCHARS)
            break;
        Mnemonic(dialog, static_cast<char>(msg->wParam));
        return TRUE;
    case WM_SYSCHAR:
        if (Mnemonic(dialog, static_cast<char>(msg->wParam)))
            return TRUE;
        break;
    default:
        return FALSE;
    }
    DispatchMessage(msg);
    return TRUE;
}

// The clock window's answers to the window system: destruction, moving and
// sizing, the minimized frame, the system menu, the mouse.
#include "window/tickwell.h"

#include "about/aboutdialog.h"
#include "autoload/autoload.h"
#include "config/configdialog.h"
#include "model/settings.h"
#include "win/windows.h"
#include "model/programinstance.h"

namespace {

constexpr WPARAM SC_DRAGMOVE = SC_MOVE | HTCAPTION; // 0xF012

} // namespace

void ApplyStayOnTop(HWND hwnd) {
    SetWindowPos(hwnd, ClockSettings.StayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
}

void TTickwell::WMDestroy(RTMessage msg) {
    TWindow::WMDestroy(msg);
    KillTimer(HWindow, TickTimer);
    PostQuitMessage(0);
}

void TTickwell::WMMove(RTMessage msg) {
    TWindow::WMMove(msg);
    InvalidateRect(HWindow, nullptr, FALSE);
    // The window system may put a caption under the icon only once we are
    // minimized; a failed search is stored as 0, so it is tried again.
    if (!IconTitleWindow && IsIconic(HWindow)) {
        IconTitleWindow = FindOwnWindow(HWindow, ProgramInstance());
        if (IconTitleWindow)
            DestroyWindow(IconTitleWindow);
    }
}

void TTickwell::WMSize(RTMessage msg) {
    TWindow::WMSize(msg);
    InvalidateRect(HWindow, nullptr, FALSE);
    ResetNumbersFont(); // the next paint fits the digital font to the new size
}

void TTickwell::WMQueryEndSession(RTMessage msg) {
    // The session ends without asking CanClose, so this saves exactly once.
    // A clock not yet on the screen (the first-start box still open) has
    // no placement the user saw: the next start must not take its default
    // rectangle for one.
    if (ClockSettings.SavePosition && IsWindowVisible(HWindow))
        SavePlacement(HWindow);
    DefWndProc(msg);
}

void TTickwell::WMGetMinMaxInfo(RTMessage msg) {
    auto* info = reinterpret_cast<MINMAXINFO*>(msg.LParam);
    info->ptMinTrackSize.x = 10;
    info->ptMinTrackSize.y = 10;
}

void TTickwell::WMNCPaint(RTMessage msg) {
    // No frame around the icon: the paint responses draw all of it.
    if (IsIconic(HWindow))
        InvalidateRect(HWindow, nullptr, FALSE);
    else
        DefWndProc(msg);
}

void TTickwell::WMSysCommand(RTMessage msg) {
    switch (msg.WParam) {
    case CM_ABOUT:
        GetApplication()->ExecDialog(new TAboutDialog(this, 401));
        break;
    case CM_CONFIG:
        // The desktop's startup settings may have switched the login entry
        // off (or on) since the clock started: the dialog shows what holds.
        ClockSettings.AutoLoad = IsAutoLoadOn(ProgramInstance());
        // Whatever the dialog ended with, the clock takes up the settings
        // afresh; after a Cancel they are simply the same ones.
        GetApplication()->ExecDialog(new TConfigDialog(this, 402, &ClockSettings));
        ResetNumbersFont();
        InvalidateRect(HWindow, nullptr, TRUE);
        ApplyStayOnTop(HWindow);
        SetTitleBar(HWindow, ClockSettings.HasTitle);
        break;
    default:
        DefWndProc(msg);
        break;
    }
}

void TTickwell::WMLButtonDown(RTMessage msg) {
    // Any point of the face is a caption to grab; the send returns when the
    // button is released.
    SendMessage(HWindow, WM_SYSCOMMAND, SC_DRAGMOVE, msg.LParam);
    DefWndProc(msg);
}

void TTickwell::WMLButtonDblClk(RTMessage msg) {
    SetTitleBar(HWindow, ClockSettings.HasTitle ? 0 : 1);
    InvalidateRect(HWindow, nullptr, FALSE);
}

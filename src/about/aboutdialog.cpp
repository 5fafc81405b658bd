#include "about/aboutdialog.h"

#include "win/windows.h"

void TAboutDialog::SetupWindow() {
    TDialog::SetupWindow();
    // The client size, not the window's, is centred: the box sits a frame
    // border (and half a caption) right of and below the true centre.
    // The screen is the monitor that holds the clock (the primary one
    // without it); with one monitor, the whole screen at (0, 0).
    RECT client;
    GetClientRect(HWindow, &client);
    MONITORINFO monitor;
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (GetMonitorInfo(MonitorFromWindow(GetParent(HWindow), MONITOR_DEFAULTTOPRIMARY), &monitor))
        screen = monitor.rcMonitor;
    const short width = short(screen.right - screen.left), height = short(screen.bottom - screen.top);
    const short x = short(screen.left + short(short(width - client.right) / 2));
    const short y = short(screen.top + short(short(height - client.bottom) / 2));
    SetWindowPos(HWindow, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

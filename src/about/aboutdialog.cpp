#include "about/aboutdialog.h"

#include "win/windows.h"

void TAboutDialog::SetupWindow() {
    TDialog::SetupWindow();
    // The client size, not the window's, is centred: the box sits a frame
    // border (and half a caption) right of and below the true centre.
    RECT client;
    GetClientRect(HWindow, &client);
    const short x = short(short(GetSystemMetrics(SM_CXSCREEN) - client.right) / 2);
    const short y = short(short(GetSystemMetrics(SM_CYSCREEN) - client.bottom) / 2);
    SetWindowPos(HWindow, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

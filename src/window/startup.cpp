#include "window/clockapp.h"

#include <cstring>

#include "model/settings.h"
#include "win/bwcc/bwcc.h"
#include "win/windows.h"

int ChooseShowCommand(int cmdShow) {
    ClockSettings.SavePosition =
        short(GetPrivateProfileInt(ClockSection, "SavePosition", 1, ProfileName));
    const short icon = short(GetPrivateProfileInt(ClockSection, "Icon", 0, ProfileName));
    // Only a saved placement overrides how we were asked to start; any
    // other value of the flag, even a non-zero one, leaves the request alone.
    if (ClockSettings.SavePosition == 1)
        return icon != 0 ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
    return cmdShow;
}

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow) {
    // The dialog classes must exist before the first dialog opens.
    BWCCGetVersion();
    std::strcpy(TypeFace, "Helvetica");
    const short show = short(ChooseShowCommand(cmdShow));
    auto* app = new TClockApp("Tickwell", instance, prevInstance, cmdLine, show);
    app->Run();
    const int status = app->Status;
    delete app;
    return short(status);
}

// The process entry: brings up the platform, makes the instance handle and
// the show command, and hands over to the program's WinMain.
#include <cstring>

#include "win/toolkit/platform.h"
#include "win/windows.h"

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);

int main(int argc, char** argv) {
    // The autostart entry that the layer writes starts the clock the way
    // Windows starts its load line: minimized, without activating it.
    int show = SW_SHOWNORMAL;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--autostart") == 0)
            show = SW_SHOWMINNOACTIVE;
    win::qt::StartPlatform(argc, argv);
    char empty[] = "";
    int status = WinMain(GetCurrentInstance(), nullptr, empty, show);
    win::qt::StopPlatform();
    return status;
}

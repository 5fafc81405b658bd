// The application object.
#pragma once

#include "win/owl/owl.h"

class TClockApp : public TApplication {
public:
    TClockApp(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow)
        : TApplication(name, instance, prevInstance, cmdLine, cmdShow) {}

    void InitInstance() override;
    void InitMainWindow() override;
};

// The first show command: the stored placement's when "SavePosition" is
// exactly 1, else the one asked for. Also sets ClockSettings.SavePosition.
int ChooseShowCommand(int cmdShow);

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);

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

int WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int cmdShow);

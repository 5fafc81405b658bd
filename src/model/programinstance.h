// The instance handle the clock's windows are made with.
#pragma once

#include "win/owl/owl.h"

inline HINSTANCE ProgramInstance() {
    TApplication* app = TApplication::Current();
    return app && app->hInstance ? app->hInstance : GetCurrentInstance();
}

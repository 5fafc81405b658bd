// Registered window classes, found by name without regard to case.
#pragma once

#include <string>

#include "win/toolkit/nativewindow.h"
#include "win/user/user.h"

namespace win::user {

struct WindowClass {
    std::string Name;
    WNDCLASS Info{};
    // Classes whose windows are real toolkit widgets (see win/toolkit/nativecontrols.h).
    const win::toolkit::NativeFactory* Factory = nullptr;
};

const WindowClass* FindClass(LPCSTR name);
// A class whose windows are widgets made by `factory`; messages go to `proc`.
void RegisterNativeClass(const char* className, WNDPROC proc,
                         const win::toolkit::NativeFactory* factory);

} // namespace win::user

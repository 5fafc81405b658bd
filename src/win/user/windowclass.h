// Registered window classes, found by name without regard to case.
#pragma once

#include <string>

#include "win/qt/nativewindow.h"
#include "win/user/user.h"

namespace win::user {

struct WindowClass {
    std::string Name;
    WNDCLASS Info{};
    // Classes whose windows are real toolkit widgets (see win/qt/nativeclass.h).
    win::qt::NativeFactoryFn Factory = nullptr;
};

const WindowClass* FindClass(LPCSTR name);

} // namespace win::user

// What a test puts in place of what the desktop says: the window
// manager's frame, the monitors, the screen's scale, the windows' state.
// Only the tests' library (testhooks.cpp) sets them; in the program each
// stays empty and costs one look where the desktop's answer is read.
#pragma once

#include <optional>
#include <vector>

#include "win/toolkit/nativewindow.h"

namespace win::toolkit {

std::optional<RECT>& TestMargins();
std::optional<std::vector<NativeMonitor>>& TestMonitors();
// 0: the screen's own.
int& TestScale();
// The state the X server has every top-level window in.
std::optional<NativeState>& TestServerState();

} // namespace win::toolkit

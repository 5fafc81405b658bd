// Starting and stopping the platform: the one place a process brings up
// its toolkit.
#pragma once

namespace win::toolkit {

// Brings up the GUI toolkit: on X11 whenever DISPLAY is set, whatever the
// toolkit's own settings would choose (Qt's is offscreen in tests; the
// null toolkit brings up nothing).
void StartPlatform(int& argc, char** argv);
void StopPlatform();

} // namespace win::toolkit

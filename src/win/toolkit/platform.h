// Starting and stopping the platform: the one place a process brings up
// its toolkit.
#pragma once

namespace win::toolkit {

// Brings up the GUI toolkit: X11 (xcb) when DISPLAY is set, whatever
// QT_QPA_PLATFORM says otherwise (offscreen in tests).
void StartPlatform(int& argc, char** argv);
void StopPlatform();

} // namespace win::toolkit

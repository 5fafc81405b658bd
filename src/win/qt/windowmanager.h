// The running window manager, as X11 names it, for the few places where
// its name tells more than what can be seen of it from here.
#pragma once

#include <xcb/xcb.h>

#include <string>

namespace win::qt {

// _NET_WM_NAME of the window manager's check window on `c`; "" when there
// is none to ask.
std::string WindowManagerName(xcb_connection_t* c);
// The same on the application's own X connection ("" off X11).
std::string WindowManagerName();

} // namespace win::qt

// What the X server names: atoms, and the running window manager, for the
// few places where its name tells more than what can be seen of it.
#pragma once

#include <xcb/xcb.h>

#include <string>

namespace win::toolkit {

// The atom of `name` on `c`, XCB_ATOM_NONE when the server gives none.
xcb_atom_t AtomNamed(xcb_connection_t* c, const char* name);

// _NET_WM_NAME of the window manager's check window on `c`; "" when there
// is none to ask.
std::string WindowManagerName(xcb_connection_t* c);
// The same on the application's own X connection ("" off X11).
std::string WindowManagerName();

} // namespace win::toolkit

// What a window tells assistive technology (a screen reader) about itself,
// beyond its title: the name it is read out by.
#pragma once

#include "win/types.h"

// Sets the name a screen reader gives the window, e.g. the time a clock
// shows; NULL or "" goes back to its title. Setting the name it already has
// does nothing, so a caller may set it on every tick. FALSE for no window.
BOOL SetWindowAccessibleName(HWND hwnd, LPCSTR name);

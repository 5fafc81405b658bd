// Icons: the program's icon resources and the layer's own application icon.
#pragma once

#include "win/gdi/surface.h"
#include "win/user/dialogtemplate.h"

namespace win::user {

// Null for a handle that names no icon.
const IconImage* IconOf(HICON icon);
// Draws an icon with its transparency at (x, y) of a surface.
void DrawIconOn(gdi::Surface& surface, HICON icon, int x, int y);

} // namespace win::user

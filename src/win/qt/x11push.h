// Pushing a window's pixels straight to the X server.
#pragma once

#include <vector>

#include <QWidget>

#include "win/gdi/surface.h"

namespace win::qt {

// Writes `rects` (program pixels) of `image` onto the widget's X window:
// one PutImage a rectangle (a tall one split where a request would be too
// long), queued and flushed once, never waiting for the server. The
// backing store gets the same pixels, unflushed, so that the toolkit's own
// flush of an expose shows them too. False, having done nothing, where this
// does not apply (not on X11, a child widget, a window with visible
// children, one not exposed, a scaled screen or image, a window of another
// depth than the screen's, a backing store of another size or format): the
// backing store's own push then does it.
bool PushToX11(QWidget* widget, const gdi::Surface& image, const std::vector<RECT>& rects);

} // namespace win::qt

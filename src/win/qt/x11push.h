// Pushing a window's pixels straight to the X server.
#pragma once

#include <vector>

#include <QRegion>
#include <QWidget>

#include "win/gdi/surface.h"

namespace win::toolkit {

// Whether a top-level widget's X window can take all its pixels from us,
// with no backing store behind it: on X11 with 32-bit pixels of the
// screen's depth, at one device pixel a pixel.
bool X11TakesWindow(QWidget* widget);

// Takes the window manager's sync of resizes (_NET_WM_SYNC_REQUEST and its
// counter) off the window. The toolkit answers a sync request when it
// flushes the backing store, which a window that paints on the screen
// never does; a window manager left waiting for the answer resizes the
// window only as far as the first step of a drag until the button goes
// up (mutter).
void DropResizeSync(QWidget* widget);

// Writes `rects` (program pixels) of `image` onto the widget's X window:
// one PutImage a rectangle (a tall one split where a request would be too
// long), queued and flushed once, never waiting for the server. A window
// that paints on the screen has no backing store and gets only that; for
// any other the backing store gets the same pixels, unflushed, so that the
// toolkit's own flush of an expose shows them too. False, having done
// nothing, where this does not apply (not on X11, a child widget, a window
// with visible children, one not exposed, a scaled screen or image, a
// window of another depth than the screen's, a backing store of another
// size or format): the backing store's own push then does it.
//
// Tails placed in the image (surface.h) go with them, each as one copy from
// a pixmap the server keeps of it (made the first time, freed with the
// tail, or when every window it went to is gone), or as pixels where it
// cannot keep one.
bool PushToX11(QWidget* widget, const gdi::Surface& image, const std::vector<RECT>& rects);
// The server's copies of tails that only this window used, freed.
void ForgetServerCopiesOf(QWidget* widget);

// The paint of a window that paints on the screen (an expose, a resize):
// `area` of `image` onto the window, white where the image does not reach
// yet (a resize on its way). False, having done nothing, where the window
// cannot take it so (see X11TakesWindow; a scaled image).
bool PaintOnX11(QWidget* widget, const gdi::Surface* image, const QRegion& area);

} // namespace win::toolkit

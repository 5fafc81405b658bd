// Pushing a window's pixels to the screen through its backing store.
#pragma once

#include <QRegion>
#include <QWidget>

#include "win/gdi/surface.h"

namespace win::qt {

// Copies `region` of `image` into the top-level widget's backing store and
// flushes it to the screen. False, having changed nothing, where that path
// does not apply (a child widget, a window with visible children, a window
// not on the screen, a scaled screen or image, a backing store of another
// size or format): the widget's own repaint then does it.
bool PushThroughBackingStore(QWidget* widget, const gdi::Surface& image, const QRegion& region);

} // namespace win::qt

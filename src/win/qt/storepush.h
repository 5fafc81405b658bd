// Pushing a window's pixels to the screen through its backing store.
#pragma once

#include <vector>

#include <QRegion>
#include <QWidget>

#include "win/gdi/surface.h"

namespace win::toolkit {

// Whether the image can go into the top-level widget's backing store as it
// is: not for a child widget, a window with visible children, a window not
// on the screen, a scaled screen or image, a backing store of another size.
bool StoreIsPushable(QWidget* widget, const gdi::Surface& image);
// Copies `rects` (program pixels, clipped to the widget) of `image` into the
// backing store, unflushed, and returns what a flush has to carry; empty,
// having changed nothing, for a store of another format.
QRegion CopyIntoBackingStore(QWidget* widget, const gdi::Surface& image,
                             const std::vector<RECT>& rects);

// Copies and flushes to the screen. False, having changed nothing, where
// that path does not apply: the widget's own repaint then does it.
bool PushThroughBackingStore(QWidget* widget, const gdi::Surface& image,
                             const std::vector<RECT>& rects);

} // namespace win::toolkit

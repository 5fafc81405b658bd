// Which parts of a window's picture differ from what the screen was last
// given: the few rectangles a push has to carry.
#pragma once

#include <vector>

#include "win/gdi/surface.h"

namespace win::user {

// Rectangles (program pixels) that together cover
// every pixel of `area` where `now` differs from `shown`; at most `limit`.
// Both surfaces have the same size and scale. Empty when nothing changed.
std::vector<RECT> ChangedRects(const gdi::Surface& now, const gdi::Surface& shown, const RECT& area,
                               int limit = 64);

// Copies `rect` (program pixels) of `from` into `to`, same size and scale.
void CopySurfaceRect(const gdi::Surface& from, gdi::Surface& to, const RECT& rect);

} // namespace win::user

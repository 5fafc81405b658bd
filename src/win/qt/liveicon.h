// The window's icon made from a picture the program painted, a new one at
// each change (the live clock of a minimized window).
#pragma once

#include <QIcon>
#include <QImage>

namespace win::toolkit {

// An icon that hands out the picture it was made from and keeps nothing
// else. Qt's own icons from pixmaps put each size they are asked for into
// the process-wide pixmap cache under the pixmap's key: a picture new
// every second filled that cache (10 MB) in eleven minutes.
QIcon LiveIcon(const QImage& picture);

} // namespace win::toolkit

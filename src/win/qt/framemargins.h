// The window manager's frame around a top-level window, as the layer
// counts it.
#pragma once

#include <QMargins>

class QWindow;

namespace win::toolkit {

// The toolkit's frame margins, except where the window manager's frame
// window is mostly an invisible shadow and it tells no extents (weston's
// X window manager): there the clock counts no frame, so that its own
// size is what it saves and asks for again, not one that grows by the
// shadow at every start.
QMargins FrameMarginsOf(const QWindow* window);

} // namespace win::toolkit

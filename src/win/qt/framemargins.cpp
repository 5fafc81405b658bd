#include "win/qt/framemargins.h"
#include "win/qt/x11names.h"

#include <QWindow>

namespace win::toolkit {
namespace {

// Asked once: the frame is asked for at every change of geometry, and a
// desktop does not change its window manager under a running clock.
bool ShadowedFrames() {
    static const bool shadowed = WindowManagerName() == "Weston WM";
    return shadowed;
}

} // namespace

QMargins FrameMarginsOf(const QWindow* window) {
    if (!window || ShadowedFrames())
        return QMargins();
    return window->frameMargins();
}

} // namespace win::toolkit

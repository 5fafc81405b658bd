#include "win/qt/framemargins.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <string>

namespace win::qt {
namespace {

xcb_atom_t AtomOf(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return atom;
}

// The running window manager's name (_NET_WM_NAME of its check window).
std::string WindowManagerName() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return "";
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    xcb_screen_t* screen = c ? xcb_setup_roots_iterator(xcb_get_setup(c)).data : nullptr;
    if (!screen)
        return "";
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, screen->root, AtomOf(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW,
                         0, 1),
        nullptr);
    xcb_window_t wm = XCB_WINDOW_NONE;
    if (r && xcb_get_property_value_length(r) >= 4)
        wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
    std::free(r);
    if (wm == XCB_WINDOW_NONE)
        return "";
    r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, wm, AtomOf(c, "_NET_WM_NAME"), AtomOf(c, "UTF8_STRING"), 0, 64),
        nullptr);
    std::string name;
    if (r)
        name.assign(static_cast<const char*>(xcb_get_property_value(r)),
                    std::size_t(xcb_get_property_value_length(r)));
    std::free(r);
    return name;
}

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

} // namespace win::qt

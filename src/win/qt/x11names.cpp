#include "win/qt/x11names.h"

#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace win::toolkit {

xcb_atom_t AtomNamed(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

std::string WindowManagerName(xcb_connection_t* c) {
    xcb_screen_t* screen = c ? xcb_setup_roots_iterator(xcb_get_setup(c)).data : nullptr;
    if (!screen)
        return "";
    const xcb_atom_t check = AtomNamed(c, "_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t name = AtomNamed(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = AtomNamed(c, "UTF8_STRING");
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t wm = XCB_WINDOW_NONE;
    if (r && xcb_get_property_value_length(r) >= 4)
        wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
    std::free(r);
    if (wm == XCB_WINDOW_NONE)
        return "";
    r = xcb_get_property_reply(c, xcb_get_property(c, 0, wm, name, utf8, 0, 64), nullptr);
    std::string out;
    if (r)
        out.assign(static_cast<const char*>(xcb_get_property_value(r)),
                   std::size_t(xcb_get_property_value_length(r)));
    std::free(r);
    return out;
}

std::string WindowManagerName() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return "";
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return WindowManagerName(x11 ? x11->connection() : nullptr);
}

} // namespace win::toolkit

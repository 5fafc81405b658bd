/*
 * Turns X names into atoms and reads the running window manager's name. AtomNamed keeps a cache
 * for the application's own connection, filled in one batch on first use, and goes to Ask for
 * whatever the cache lacks. WindowManagerName gets its three atoms there, then follows the root
 * window's property to the check window and reads the name from that. The cache is static and has
 * no lock, so calls belong on one thread.
 */
#include "win/qt/x11names.h"

#include <QtGui/qguiapplication_platform.h>

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <unordered_map>

namespace win::toolkit {

namespace {

xcb_atom_t Ask(xcb_connection_t* c, const char* name) {
    // The 0 is only_if_exists: the server creates an atom it does not have yet, so a null reply
    // means the request failed, not that the name is unknown.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

xcb_connection_t* ApplicationConnection() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The names the layer asks for, all asked at the first: the window's first
// show wants several, and each asked alone is a round trip of its own
// between the clock's start and its first frame.
constexpr const char* Known[] = {
    "WM_PROTOCOLS", "WM_STATE", "UTF8_STRING", "_NET_FRAME_EXTENTS", "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK", "_NET_WM_MOVERESIZE", "_NET_WM_NAME", "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_SYNC_REQUEST", "_NET_WM_SYNC_REQUEST_COUNTER", "_TICKWELL_TIMESTAMP"};

} // namespace

xcb_atom_t AtomNamed(xcb_connection_t* c, const char* name) {
    // An atom lives as long as the server: the application's connection
    // keeps what it learnt (another connection, perhaps to another server,
    // asks each time).
    static xcb_connection_t* cachedFor = nullptr;
    static std::unordered_map<std::string, xcb_atom_t> cache;
    if (!c || c != ApplicationConnection())
        return Ask(c, name);
    // Atom numbers belong to one server, so a changed connection empties the cache before it is
    // filled again.
    if (cachedFor != c) {
        cache.clear();
        cachedFor = c;
        xcb_intern_atom_cookie_t cookies[std::size(Known)];
        for (std::size_t i = 0; i < std::size(Known); ++i)
            cookies[i] = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(Known[i])), Known[i]);
        // Replies are collected only after every request is queued, so the fifteen names share
        // about one round trip. Asking and waiting in the same loop would cost fifteen.
        for (std::size_t i = 0; i < std::size(Known); ++i) {
            if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookies[i], nullptr)) {
                if (reply->atom != XCB_ATOM_NONE)
                    cache.emplace(Known[i], reply->atom);
                std::free(reply);
            }
        }
    }
    if (auto it = cache.find(name); it != cache.end())
        return it->second;
    const xcb_atom_t atom = Ask(c, name);
    // A failure is not stored, so the next call for that name asks again.
    if (atom != XCB_ATOM_NONE)
        cache.emplace(name, atom);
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
    // A length of 1 asked for one four-byte unit, exactly one window id; a missing property or one
    // of another type gives length 0 and leaves `wm` at none.
    if (r && xcb_get_property_value_length(r) >= 4)
        wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
    std::free(r);
    if (wm == XCB_WINDOW_NONE)
        return "";
    // 64 counts four-byte units, so at most 256 bytes of the name come back.
    r = xcb_get_property_reply(c, xcb_get_property(c, 0, wm, name, utf8, 0, 64), nullptr);
    std::string out;
    // The value has no terminating zero, so its length must go along; it lies inside the reply and
    // is copied before the free.
    if (r)
        out.assign(static_cast<const char*>(xcb_get_property_value(r)),
                   std::size_t(xcb_get_property_value_length(r)));
    std::free(r);
    return out;
}

std::string WindowManagerName() {
    return WindowManagerName(ApplicationConnection());
}

} // namespace win::toolkit

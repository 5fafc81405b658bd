// What the X watchers of the benchmark share: finding a program's window
// by its title, whatever program it is, while windows come and go.
#pragma once

#include <X11/Xlib.h>

#include <cstring>

namespace benchx {

// Windows come and go while we look: their errors are expected.
inline int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

// The first window under `w`, depth first, whose name is `title`; 0 if none.
inline Window FindTitled(Display* dpy, Window w, const char* title) {
    char* name = nullptr;
    if (XFetchName(dpy, w, &name) && name) {
        const bool match = std::strcmp(name, title) == 0;
        XFree(name);
        if (match)
            return w;
    }
    Window root, parent, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &n))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < n && !found; ++i)
        found = FindTitled(dpy, children[i], title);
    if (children)
        XFree(children);
    return found;
}

} // namespace benchx

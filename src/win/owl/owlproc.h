// The window and dialog procedures shared by every object of the layer,
// and the hand-over of an object to the window being created for it.
#pragma once

#include "win/owl/owl.h"

namespace win::owl {

// The class procedure of every window registered from an object.
LRESULT OwlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog procedure of every TDialog.
BOOL OwlDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The object whose window CreateWindow or DialogBoxParam is making right
// now: the first message for a window that has no object attaches it, so
// that the object answers WM_CREATE (and runs SetupWindow) already inside
// the creation call. Nested creations (a modal dialog opened by SetupWindow)
// save and restore it.
class TCreationScope {
public:
    explicit TCreationScope(TWindowsObject* object);
    ~TCreationScope();
    TCreationScope(const TCreationScope&) = delete;
    TCreationScope& operator=(const TCreationScope&) = delete;

private:
    TWindowsObject* Saved_;
};

// After the creation call: the object keeps the window it was attached to
// on the way, or takes the one the call returned. A window that is gone
// again (a set-up that could not go on) is a failed creation: FALSE, and
// the object has no window.
BOOL AdoptCreatedWindow(TWindowsObject* object, HWND hwnd);

// Registers the window class of every child object that names one of its
// own, once per run; a class that exists is left alone.
void RegisterChildClasses(TWindowsObject* parent);
// Registers an object's class if it does not exist yet; FALSE on failure.
BOOL RegisterObjectClass(TWindowsObject* object);

} // namespace win::owl

#include "win/owl/owlproc.h"

#include "win/windows.h"

// The procedures reach the object's bookkeeping through this friend.
struct TWindowsObjectAccess {
    static bool& DefaultCalled(TWindowsObject* object) { return object->DefaultCalled_; }
    static void Detach(TWindowsObject* object) { object->Detach(); }
};

namespace win::owl {

namespace {

TWindowsObject* CreationObject = nullptr;

// The object a window that has none yet belongs to: the one being created,
// or, for a control of a dialog template whose class an object registered,
// the child of the dialog's object with the control's id.
TWindowsObject* AttachNewWindow(HWND hwnd, bool dialog) {
    if (CreationObject && !CreationObject->HWindow &&
        (dynamic_cast<TDialog*>(CreationObject) != nullptr) == dialog) {
        TWindowsObject* object = CreationObject;
        object->Attach(hwnd);
        return object;
    }
    if (dialog)
        return nullptr;
    TWindowsObject* parent = TWindowsObject::FromHandle(GetParent(hwnd));
    if (!parent)
        return nullptr;
    TWindowsObject* child = parent->ChildWithId(GetDlgCtrlID(hwnd));
    if (!child || child->HWindow)
        return nullptr;
    child->Attach(hwnd);
    return child;
}

} // namespace

TCreationScope::TCreationScope(TWindowsObject* object) : Saved_(CreationObject) {
    CreationObject = object;
}

TCreationScope::~TCreationScope() { CreationObject = Saved_; }

LRESULT OwlWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TWindowsObject* object = TWindowsObject::FromHandle(hwnd);
    if (!object)
        object = AttachNewWindow(hwnd, false);
    if (!object)
        return DefWindowProc(hwnd, message, wParam, lParam);
    TMessage msg{hwnd, message, wParam, lParam, 0};
    object->Dispatch(msg);
    return msg.Result;
}

// A message the object passes on to DefWndProc answers FALSE, so that the
// dialog manager does its own default processing.
BOOL OwlDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TWindowsObject* object = TWindowsObject::FromHandle(hwnd);
    if (!object)
        object = AttachNewWindow(hwnd, true);
    if (!object)
        return FALSE;
    if (message == WM_INITDIALOG) {
        object->SetupWindow();
        return TRUE;
    }
    TMessage msg{hwnd, message, wParam, lParam, 0};
    bool& defaultCalled = TWindowsObjectAccess::DefaultCalled(object);
    const bool saved = defaultCalled;
    defaultCalled = false;
    object->Dispatch(msg);
    // The object may be gone (a response that ends in ShutDownWindow).
    if (TWindowsObject::FromHandle(hwnd) != object)
        return TRUE;
    const bool handled = !defaultCalled;
    defaultCalled = saved;
    return handled ? (msg.Result ? BOOL(msg.Result) : TRUE) : FALSE;
}

BOOL AdoptCreatedWindow(TWindowsObject* object, HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd)) {
        TWindowsObjectAccess::Detach(object);
        return FALSE;
    }
    if (!object->HWindow)
        object->Attach(hwnd);
    return TRUE;
}

BOOL RegisterObjectClass(TWindowsObject* object) {
    WNDCLASS wc;
    LPCSTR name = object->GetClassName();
    TApplication* app = object->GetApplication();
    HINSTANCE instance = app && app->hInstance ? app->hInstance : GetCurrentInstance();
    if (!name || GetClassInfo(instance, name, &wc))
        return TRUE;
    wc = WNDCLASS{};
    object->GetWindowClass(wc);
    wc.lpszClassName = name;
    return RegisterClass(&wc) != 0;
}

void RegisterChildClasses(TWindowsObject* parent) {
    for (TWindowsObject* child : parent->Children())
        if (dynamic_cast<TWindow*>(child))
            RegisterObjectClass(child);
}

} // namespace win::owl

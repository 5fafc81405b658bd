/*
 * Ties window handles to objects and routes messages to their member functions. The window
 * procedures look an object up by handle in one shared map and call Dispatch, which searches the
 * response tables from the most derived class down to the base and falls back to DefWndProc.
 * Attach and Detach keep HWindow and the map in step. Parents own their children: set-up creates
 * the children's windows, and destruction deletes the child objects.
 */
#include "win/owl/owl.h"

#include <algorithm>
#include <unordered_map>

#include "win/owl/owlproc.h"
#include "win/windows.h"

namespace {

std::unordered_map<HWND, TWindowsObject*>& Objects() {
    static std::unordered_map<HWND, TWindowsObject*> objects;
    return objects;
}

} // namespace

// The nearest table wins, so a derived class's entry hides its base's. The kind must match as well
// as the key, since the numbers overlap: 2 is both WM_DESTROY and IDCANCEL. For WM_CLOSE on a
// TDialog, its own table holds only child ids, so the base entry is found; the handler is virtual,
// and the call still lands in TDialog::WMClose.
const TResponseEntry* TResponseTable::Find(TResponseEntry::TKind kind, UINT key) const {
    for (const TResponseTable* table = this; table; table = table->Base)
        for (const TResponseEntry& entry : table->Entries)
            if (entry.Kind == kind && entry.Key == key)
                return &entry;
    return nullptr;
}

static const TResponseEntry TWindowsObject_ResponseEntries[] = {
    RESPONSE(WM_DESTROY, &TWindowsObject::WMDestroy),
    RESPONSE(WM_CLOSE, &TWindowsObject::WMClose),
    RESPONSE(WM_QUERYENDSESSION, &TWindowsObject::WMQueryEndSession),
    RESPONSE(WM_COMMAND, &TWindowsObject::WMCommand),
    RESPONSE(WM_NCDESTROY, &TWindowsObject::WMNCDestroy),
};
const TResponseTable TWindowsObject::ResponseTable = {nullptr, TWindowsObject_ResponseEntries};

TWindowsObject::TWindowsObject(TWindowsObject* parent) : Parent(parent) {
    if (Parent)
        Parent->Children_.push_back(this);
}

// Children go first, so that each of them still finds its parent while its
// own window is destroyed; then this object's window, detached beforehand
// so that no message of the destruction reaches a half-destroyed object.
TWindowsObject::~TWindowsObject() {
    // The list is swapped out and each Parent cleared so that a child's destructor does not erase
    // itself from the vector being walked. Deletion runs in reverse order of creation.
    std::vector<TWindowsObject*> children;
    children.swap(Children_);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->Parent = nullptr;
        delete *it;
    }
    if (HWindow) {
        HWND hwnd = HWindow;
        Detach();
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
    }
    if (Parent) {
        auto& siblings = Parent->Children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Without this the current application would keep a dangling main window, which its destructor
    // would delete a second time.
    if (TApplication* app = TApplication::Current(); app && app->MainWindow == this)
        app->MainWindow = nullptr;
}

void TWindowsObject::GetWindowClass(WNDCLASS& wc) {
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = win::owl::OwlWindowProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    TApplication* app = GetApplication();
    wc.hInstance = app && app->hInstance ? app->hInstance : GetCurrentInstance();
    wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = GetClassName();
}

// Children that are windows of their own (not controls of a template) are
// created with their parent, as the parent is set up.
void TWindowsObject::SetupWindow() {
    for (TWindowsObject* child : Children_)
        if (!child->HWindow && !child->FromResource_)
            child->Create();
}

BOOL TWindowsObject::CanClose() {
    for (TWindowsObject* child : Children_)
        if (child->HWindow && !child->CanClose())
            return FALSE;
    return TRUE;
}

void TWindowsObject::CloseWindow() {
    TApplication* app = GetApplication();
    // The main window asks the application instead of itself, so an overridden
    // TApplication::CanClose can refuse; the default one comes back to this window's CanClose.
    const bool isMain = app && app->MainWindow == this;
    if (isMain ? app->CanClose() : CanClose())
        Destroy();
}

void TWindowsObject::ShutDownWindow() {
    // Destroy runs while the object is still whole, so its overrides can answer the closing
    // messages. The object must come from new, and a caller must not touch it afterwards.
    Destroy();
    delete this;
}

void TWindowsObject::Destroy() {
    if (HWindow)
        DestroyWindow(HWindow);
}

void TWindowsObject::DefWndProc(RTMessage msg) {
    DefaultCalled_ = true;
    if (PrevProc_)
        msg.Result = CallWindowProc(PrevProc_, msg.Receiver, msg.Message, msg.WParam, msg.LParam);
    else
        msg.Result = DefWindowProc(msg.Receiver, msg.Message, msg.WParam, msg.LParam);
}

void TWindowsObject::DefChildProc(RTMessage msg) { DefWndProc(msg); }

void TWindowsObject::DefCommandProc(RTMessage msg) { DefWndProc(msg); }

void TWindowsObject::Show(int command) {
    if (HWindow)
        ShowWindow(HWindow, command);
}

// The main window's end is the application's end: the loop leaves with
// the application's status.
void TWindowsObject::WMDestroy(RTMessage msg) {
    // MessageLoop stores this code back into Status, so a value the program has set survives the
    // quit.
    if (TApplication* app = GetApplication(); app && app->MainWindow == this)
        PostQuitMessage(app->Status);
    DefWndProc(msg);
}

void TWindowsObject::WMClose(RTMessage) { CloseWindow(); }

void TWindowsObject::WMQueryEndSession(RTMessage msg) { DefWndProc(msg); }

// A notification from a control is answered by the child-id table, a
// command without a control (a menu) by DefCommandProc.
void TWindowsObject::WMCommand(RTMessage msg) {
    if (msg.LParam == 0) {
        DefCommandProc(msg);
        return;
    }
    const TResponseEntry* entry =
        GetResponseTable()->Find(TResponseEntry::ChildId, msg.WP_Lo());
    if (entry)
        (this->*entry->Handler)(msg);
    else
        DefChildProc(msg);
}

void TWindowsObject::WMNCDestroy(RTMessage msg) {
    // WM_NCDESTROY is the last message a window gets. Default processing comes first, while the
    // object is still attached; Detach then drops the handle, which the system may reuse.
    DefWndProc(msg);
    Detach();
}

TWindowsObject* TWindowsObject::ChildWithId(int id) const {
    for (TWindowsObject* child : Children_)
        if (child->GetId() == id)
            return child;
    return nullptr;
}

TApplication* TWindowsObject::GetApplication() const { return TApplication::Current(); }

// A handler may delete this object, so nothing here may use a member after the call.
void TWindowsObject::Dispatch(RTMessage msg) {
    const TResponseEntry* entry =
        GetResponseTable()->Find(TResponseEntry::Message, msg.Message);
    if (entry)
        (this->*entry->Handler)(msg);
    else
        DefWndProc(msg);
}

TWindowsObject* TWindowsObject::FromHandle(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    auto it = Objects().find(hwnd);
    return it == Objects().end() ? nullptr : it->second;
}

void TWindowsObject::Attach(HWND hwnd) {
    if (HWindow == hwnd)
        return;
    if (HWindow)
        Detach();
    HWindow = hwnd;
    if (hwnd)
        Objects()[hwnd] = this;
}

void TWindowsObject::Detach() {
    if (HWindow) {
        auto it = Objects().find(HWindow);
        // Attach overwrites the entry of a handle that another object held, so an entry is erased
        // only if it is still this object's own.
        if (it != Objects().end() && it->second == this)
            Objects().erase(it);
    }
    HWindow = nullptr;
}

#include "win/owl/owl.h"

#include "win/owl/owlproc.h"
#include "win/windows.h"

DEFINE_RESPONSE_TABLE(TWindow, TWindowsObject,
    RESPONSE(WM_CREATE, &TWindow::WMCreate),
    RESPONSE(WM_PAINT, &TWindow::WMPaint),
    RESPONSE(WM_SIZE, &TWindow::WMSize),
    RESPONSE(WM_MOVE, &TWindow::WMMove));

// A window without parent is a normal overlapped window, hidden until the
// application shows it; a child is visible inside its parent.
TWindow::TWindow(TWindowsObject* parent, LPCSTR title) : TWindowsObject(parent) {
    Title = title ? title : "";
    Attr.Style = parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW;
}

TWindow::~TWindow() = default;

void TWindow::GetWindowClass(WNDCLASS& wc) { TWindowsObject::GetWindowClass(wc); }

BOOL TWindow::Create() {
    if (HWindow)
        return TRUE;
    if (!win::owl::RegisterObjectClass(this))
        return FALSE;
    TApplication* app = GetApplication();
    HINSTANCE instance = app && app->hInstance ? app->hInstance : GetCurrentInstance();
    HWND parent = Parent ? Parent->HWindow : nullptr;
    HMENU menuOrId = (Attr.Style & WS_CHILD)
                         ? reinterpret_cast<HMENU>(static_cast<std::intptr_t>(Attr.Id))
                         : Attr.Menu;
    HWND hwnd;
    {
        win::owl::TCreationScope scope(this);
        hwnd = CreateWindowEx(Attr.ExStyle, GetClassName(), Title.c_str(), Attr.Style, Attr.X,
                              Attr.Y, Attr.W, Attr.H, parent, menuOrId, instance, Attr.Param);
    }
    return win::owl::AdoptCreatedWindow(this, hwnd);
}

void TWindow::SetupWindow() { TWindowsObject::SetupWindow(); }

void TWindow::Paint(HDC, PAINTSTRUCT&) {}

// A set-up that destroyed the window (its WM_NCDESTROY detached the
// object) has already ended the creation: CreateWindow finds no window and
// returns null. -1 is for a window still there, which CreateWindow then
// destroys; answered for one that is gone, it would destroy it twice.
void TWindow::WMCreate(RTMessage msg) {
    SetupWindow();
    if (HWindow)
        DefWndProc(msg);
    else
        msg.Result = IsWindow(msg.Receiver) ? -1 : 0;
}

void TWindow::WMPaint(RTMessage msg) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(HWindow, &ps);
    Paint(dc, ps);
    EndPaint(HWindow, &ps);
    msg.Result = 0;
}

void TWindow::WMSize(RTMessage msg) { DefWndProc(msg); }

void TWindow::WMMove(RTMessage msg) { DefWndProc(msg); }

// The window comes from the parent dialog's template; the id is how the
// framework finds this object when that window is made.
TControl::TControl(TWindowsObject* parent, int resourceId) : TWindow(parent, nullptr) {
    Attr.Id = resourceId;
    FromResource_ = true;
}

TControl::~TControl() = default;

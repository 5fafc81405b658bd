// The object layer the program is written against: applications, windows,
// dialogs and controls, with messages routed to member functions through
// response tables keyed by message number or by child control id.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "win/windows.h"

class TWindowsObject;
class TApplication;

// One message as the window procedure received it.
struct TMessage {
    HWND Receiver = nullptr;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;

    WORD WP_Lo() const { return LOWORD(static_cast<DWORD>(WParam)); }
    WORD WP_Hi() const { return HIWORD(static_cast<DWORD>(WParam)); }
};
using RTMessage = TMessage&;

// WM_COMMAND is packed the Win32 way throughout the layer: wParam =
// MAKELONG(control id, notification code), lParam = the control's HWND
// (0 for a command that comes from no control). WP_Lo() is the id,
// WP_Hi() the code.

// Status values TApplication leaves when it cannot start.
constexpr int EM_INVALIDWINDOW = -1;
constexpr int EM_INVALIDMAINWINDOW = -5;

// --- response tables
//
//   class TFoo : public TWindow { ...  DECLARE_RESPONSE_TABLE(TFoo); };
//   DEFINE_RESPONSE_TABLE(TFoo, TWindow,
//       RESPONSE(WM_PAINT, &TFoo::WMPaint),
//       CHILD_RESPONSE(302, &TFoo::HandleDigital));
//
// A message not found in a class's table is looked up in its base's table,
// and reaches DefWndProc when nobody answers it.
struct TResponseEntry {
    enum TKind { Message, ChildId };
    using THandler = void (TWindowsObject::*)(TMessage&);
    TKind Kind;
    UINT Key;
    THandler Handler;
};

struct TResponseTable {
    const TResponseTable* Base;
    std::span<const TResponseEntry> Entries;
    const TResponseEntry* Find(TResponseEntry::TKind kind, UINT key) const;
};

#define RESPONSE(msg, fn) \
    TResponseEntry { TResponseEntry::Message, UINT(msg), static_cast<TResponseEntry::THandler>(fn) }
#define CHILD_RESPONSE(id, fn) \
    TResponseEntry { TResponseEntry::ChildId, UINT(id), static_cast<TResponseEntry::THandler>(fn) }
#define DECLARE_RESPONSE_TABLE(cls)                                                         \
public:                                                                                     \
    static const TResponseTable ResponseTable;                                              \
    const TResponseTable* GetResponseTable() const override { return &cls::ResponseTable; } \
                                                                                            \
private:                                                                                    \
    static_assert(true, "")
#define DEFINE_RESPONSE_TABLE(cls, base, ...)                                                  \
    static const TResponseEntry cls##_ResponseEntries[] = {__VA_ARGS__};                      \
    const TResponseTable cls::ResponseTable = {&base::ResponseTable, cls##_ResponseEntries}

// --- the window object shared by windows, dialogs and controls
class TWindowsObject {
public:
    explicit TWindowsObject(TWindowsObject* parent);
    virtual ~TWindowsObject();
    TWindowsObject(const TWindowsObject&) = delete;
    TWindowsObject& operator=(const TWindowsObject&) = delete;

    HWND HWindow = nullptr;
    TWindowsObject* Parent = nullptr;
    std::string Title;
    int Status = 0;

    static const TResponseTable ResponseTable;
    virtual const TResponseTable* GetResponseTable() const { return &ResponseTable; }

    virtual LPCSTR GetClassName() = 0;
    virtual void GetWindowClass(WNDCLASS& wc);
    // Creates the window (and runs SetupWindow); FALSE when it failed.
    virtual BOOL Create() = 0;
    virtual void SetupWindow();
    virtual BOOL CanClose();
    // Asks CanClose, then destroys the window.
    virtual void CloseWindow();
    virtual void ShutDownWindow();
    virtual void Destroy();
    virtual void DefWndProc(RTMessage msg);
    // A child's notification not answered by the child-id table.
    virtual void DefChildProc(RTMessage msg);
    virtual void DefCommandProc(RTMessage msg);
    void Show(int command);

    // Standard responses the program may extend.
    virtual void WMDestroy(RTMessage msg);
    virtual void WMClose(RTMessage msg);
    virtual void WMQueryEndSession(RTMessage msg);
    virtual void WMCommand(RTMessage msg);
    virtual void WMNCDestroy(RTMessage msg);

    // Children created with this object as parent, in creation order.
    const std::vector<TWindowsObject*>& Children() const { return Children_; }
    TWindowsObject* ChildWithId(int id) const;
    virtual int GetId() const { return -1; }
    TApplication* GetApplication() const;

    // Routes one message through the response tables.
    void Dispatch(RTMessage msg);
    // The object attached to a window, or null.
    static TWindowsObject* FromHandle(HWND hwnd);
    // Attaches this object to an existing window (dialog children).
    void Attach(HWND hwnd);

protected:
    void Detach();
    // Set by DefWndProc while a dialog procedure dispatches, so that the
    // dialog manager does its own default processing.
    bool DefaultCalled_ = false;
    // A control that takes its window from a dialog template.
    bool FromResource_ = false;
    // The original procedure of a predefined control attached to the object.
    WNDPROC PrevProc_ = nullptr;

private:
    std::vector<TWindowsObject*> Children_;
    friend struct TWindowsObjectAccess;
};

// Creation attributes of a window, read by Create.
struct TWindowAttr {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = CW_USEDEFAULT;
    int Y = 0;
    int W = CW_USEDEFAULT;
    int H = 0;
    HMENU Menu = nullptr;
    int Id = 0;
    void* Param = nullptr;
};

class TWindow : public TWindowsObject {
public:
    TWindow(TWindowsObject* parent, LPCSTR title);
    ~TWindow() override;

    TWindowAttr Attr;

    LPCSTR GetClassName() override { return "OWLWindow"; }
    void GetWindowClass(WNDCLASS& wc) override;
    BOOL Create() override;
    void SetupWindow() override;
    int GetId() const override { return Attr.Id; }
    // Paint between BeginPaint and EndPaint, called from the WM_PAINT response.
    virtual void Paint(HDC dc, PAINTSTRUCT& ps);

    // Runs SetupWindow while the window is being created, then the default.
    virtual void WMCreate(RTMessage msg);
    virtual void WMPaint(RTMessage msg);
    virtual void WMSize(RTMessage msg);
    virtual void WMMove(RTMessage msg);

    DECLARE_RESPONSE_TABLE(TWindow);
};

// A control made from a dialog template item: the window comes from the
// template and is attached to this object by its control id.
class TControl : public TWindow {
public:
    TControl(TWindowsObject* parent, int resourceId);
    ~TControl() override;
};

class TDialog : public TWindowsObject {
public:
    TDialog(TWindowsObject* parent, int resourceId);
    ~TDialog() override;

    int ResourceId = 0;
    BOOL IsModal = FALSE;

    LPCSTR GetClassName() override;
    BOOL Create() override; // modeless
    // Runs the dialog modally; its result (IDOK, IDCANCEL...).
    virtual int Execute();
    void SetupWindow() override;
    // Ends the dialog with a result.
    virtual void CloseWindow(int result);
    void CloseWindow() override { CloseWindow(IDCANCEL); }
    virtual void Ok(RTMessage msg);
    virtual void Cancel(RTMessage msg);
    LRESULT SendDlgItemMsg(int id, UINT message, WPARAM wParam, LPARAM lParam);

    // Messages nobody answers go back to the dialog manager.
    void DefWndProc(RTMessage msg) override;
    void Destroy() override;

    void WMCommand(RTMessage msg) override;
    void WMClose(RTMessage msg) override;

    DECLARE_RESPONSE_TABLE(TDialog);
};

class TApplication {
public:
    TApplication(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine,
                 int cmdShow);
    virtual ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    std::string Name;
    HINSTANCE hInstance = nullptr;
    HINSTANCE hPrevInstance = nullptr;
    LPSTR lpCmdLine = nullptr;
    int nCmdShow = SW_SHOWNORMAL;
    TWindowsObject* MainWindow = nullptr;
    int Status = 0;

    virtual void InitApplication();
    virtual void InitInstance(); // InitMainWindow, create and show the main window
    virtual void InitMainWindow();
    virtual void Run();
    virtual void MessageLoop();
    virtual BOOL CanClose();
    // Creates the window of an object; null (and the object deleted) on failure.
    TWindowsObject* MakeWindow(TWindowsObject* object);
    // Runs a dialog modally, deletes it and returns its result.
    int ExecDialog(TWindowsObject* dialog);

    static TApplication* Current();
};
using PTApplication = TApplication*;

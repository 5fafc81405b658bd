/*
 * Takes a program from start-up to exit. Run goes through its steps in order, entering the window
 * set-up and the message loop only while Status is still 0, and the loop finally replaces Status
 * with the quit code. The constructor publishes the object through a file-level pointer, which is
 * how window objects reach their application without storing it.
 */
#include "win/owl/owl.h"

#include "win/windows.h"

namespace {

TApplication* CurrentApplication = nullptr;

} // namespace

TApplication::TApplication(LPCSTR name, HINSTANCE instance, HINSTANCE prevInstance,
                           LPSTR cmdLine, int cmdShow)
    : Name(name ? name : ""), hInstance(instance), hPrevInstance(prevInstance),
      lpCmdLine(cmdLine), nCmdShow(cmdShow) {
    CurrentApplication = this;
}

TApplication::~TApplication() {
    delete MainWindow;
    MainWindow = nullptr;
    if (CurrentApplication == this)
        CurrentApplication = nullptr;
}

TApplication* TApplication::Current() { return CurrentApplication; }

void TApplication::InitApplication() {}

void TApplication::InitInstance() {
    InitMainWindow();
    MainWindow = MakeWindow(MainWindow);
    if (MainWindow)
        MainWindow->Show(nCmdShow);
    else
        Status = EM_INVALIDMAINWINDOW;
}

void TApplication::InitMainWindow() {}

void TApplication::Run() {
    if (!hPrevInstance)
        InitApplication();
    if (Status == 0)
        InitInstance();
    if (Status == 0)
        MessageLoop();
}

void TApplication::MessageLoop() {
    MSG msg;
    // GetMessage returns 0 for WM_QUIT, whose wParam is the PostQuitMessage code, and -1 on error,
    // so a plain truth test would not do.
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    Status = static_cast<int>(msg.wParam);
}

BOOL TApplication::CanClose() { return MainWindow ? MainWindow->CanClose() : TRUE; }

TWindowsObject* TApplication::MakeWindow(TWindowsObject* object) {
    if (!object)
        return nullptr;
    if (!object->Create()) {
        if (MainWindow == object)
            MainWindow = nullptr;
        delete object;
        return nullptr;
    }
    return object;
}

int TApplication::ExecDialog(TWindowsObject* dialog) {
    // A null pointer or an object that is no dialog gives -1; whatever was passed in is consumed.
    auto* box = dynamic_cast<TDialog*>(dialog);
    if (!box) {
        delete dialog;
        return -1;
    }
    const int result = box->Execute();
    delete box;
    return result;
}

// TDialog run modally through ExecDialog: results, Enter and Esc, the
// nested loop that keeps other windows alive, the owner disabled, and a
// custom-class child attached to its object by id and painted by it.
#include <gtest/gtest.h>

#include <functional>

#include "testdialogs.h"
#include "win/owl/owl.h"
#include "win/user/controlprotocol.h"
#include "win/windows.h"

namespace {

using namespace testdialogs;

constexpr UINT WM_SHOWN = WM_USER + 300;

// Messages an earlier test left behind (a quit) must not end these loops.
void DrainQueue() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

class TTestDialog : public TDialog {
public:
    TTestDialog(TWindowsObject* parent, int id, bool* deleted = nullptr)
        : TDialog(parent, id), Deleted(deleted) {}
    ~TTestDialog() override {
        if (Deleted)
            *Deleted = true;
    }
    bool* Deleted;
    std::function<void(TTestDialog&)> OnSetup;
    // Runs once the dialog is up and its loop is turning.
    std::function<void(TTestDialog&)> OnShown;
    BOOL AllowClose = TRUE;
    int CanCloseCalls = 0;

    void SetupWindow() override {
        TDialog::SetupWindow();
        if (OnSetup)
            OnSetup(*this);
        if (OnShown)
            PostMessage(HWindow, WM_SHOWN, 0, 0);
    }
    void DefWndProc(RTMessage msg) override {
        if (msg.Message == WM_SHOWN && OnShown)
            OnShown(*this);
        else
            TDialog::DefWndProc(msg);
    }
    BOOL CanClose() override {
        ++CanCloseCalls;
        return AllowClose && TDialog::CanClose();
    }
};

// A plain window that outlives the dialogs: their owner, and a timer that
// must keep ticking while a dialog is open.
class TTicker : public TWindow {
public:
    TTicker() : TWindow(nullptr, "Ticker") {
        Attr.X = 0;
        Attr.Y = 0;
        Attr.W = 200;
        Attr.H = 150;
    }
    LPCSTR GetClassName() override { return "TTestTicker"; }
    int Ticks = 0;
    std::function<void(TTicker&)> OnTick;
    void WMTimer(RTMessage) {
        ++Ticks;
        if (OnTick)
            OnTick(*this);
    }
    DECLARE_RESPONSE_TABLE(TTicker);
};
DEFINE_RESPONSE_TABLE(TTicker, TWindow, RESPONSE(WM_TIMER, &TTicker::WMTimer));

class Dialog : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAll();
        DrainQueue();
        ASSERT_TRUE(Owner.Create());
        ShowWindow(Owner.HWindow, SW_SHOWNORMAL);
    }
    int Exec(TTestDialog* dialog) { return App.ExecDialog(dialog); }

    TApplication App{"Test", GetCurrentInstance(), nullptr, nullptr, SW_SHOWNORMAL};
    TTicker Owner;
};

void Post(HWND hwnd, UINT message, WPARAM wParam) { PostMessage(hwnd, message, wParam, 0); }

TEST_F(Dialog, ExecDialogReturnsTheResultAndDeletesTheDialog) {
    bool deleted = false;
    auto* dialog = new TTestDialog(&Owner, BareDialog, &deleted);
    HWND window = nullptr;
    dialog->OnSetup = [&](TTestDialog& d) {
        window = d.HWindow;
        d.CloseWindow(77);
    };
    EXPECT_EQ(Exec(dialog), 77);
    EXPECT_TRUE(deleted);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Dialog, AMissingTemplateFailsAndTheDialogIsStillDeleted) {
    bool deleted = false;
    EXPECT_EQ(Exec(new TTestDialog(&Owner, 4711, &deleted)), -1);
    EXPECT_TRUE(deleted);
}

// Enter presses the default button, which asks CanClose; Esc, Cancel and
// the close command end with IDCANCEL without asking.
TEST_F(Dialog, KeysAndCloseCommandsEndTheDialog) {
    const struct {
        const char* Name;
        UINT Message;
        WPARAM WParam;
        int Result;
        int CanCloseCalls;
    } cases[] = {
        {"Enter", WM_KEYDOWN, win::ctl::VK_RETURN, IDOK, 1},
        {"Esc", WM_KEYDOWN, win::ctl::VK_ESCAPE, IDCANCEL, 0},
        {"Alt+C", win::ctl::WM_SYSCHAR, 'c', IDCANCEL, 0},
        {"WM_CLOSE", WM_CLOSE, 0, IDCANCEL, 0},
        {"system menu Close", WM_SYSCOMMAND, SC_CLOSE, IDCANCEL, 0},
    };
    for (const auto& c : cases) {
        auto* dialog = new TTestDialog(&Owner, KeysDialog);
        dialog->OnSetup = [&](TTestDialog& d) { Post(d.HWindow, c.Message, c.WParam); };
        // Execute rather than ExecDialog, to read the count before the object goes.
        const int result = dialog->Execute();
        EXPECT_EQ(result, c.Result) << c.Name;
        EXPECT_EQ(dialog->CanCloseCalls, c.CanCloseCalls) << c.Name;
        delete dialog;
    }
}

TEST_F(Dialog, EnterOnARefusingDialogKeepsItOpen) {
    auto* dialog = new TTestDialog(&Owner, KeysDialog);
    dialog->AllowClose = FALSE;
    dialog->OnSetup = [](TTestDialog& d) {
        Post(d.HWindow, WM_KEYDOWN, win::ctl::VK_RETURN);
        Post(d.HWindow, WM_KEYDOWN, win::ctl::VK_ESCAPE);
    };
    const int result = dialog->Execute();
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog->CanCloseCalls, 1);
    delete dialog;
}

TEST_F(Dialog, OtherWindowsKeepTheirTimersWhileTheOwnerIsDisabled) {
    auto* dialog = new TTestDialog(&Owner, BareDialog);
    bool ownerEnabledDuring = true;
    Owner.OnTick = [&](TTicker& ticker) {
        ownerEnabledDuring = IsWindowEnabled(ticker.HWindow);
        if (ticker.Ticks == 3)
            dialog->CloseWindow(55);
    };
    dialog->OnSetup = [&](TTestDialog&) { SetTimer(Owner.HWindow, 5, 10, nullptr); };
    EXPECT_EQ(Exec(dialog), 55);
    KillTimer(Owner.HWindow, 5);
    EXPECT_EQ(Owner.Ticks, 3);
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_TRUE(IsWindowEnabled(Owner.HWindow));
}

// The dialog's window class is registered from the child object before the
// dialog exists, its window is attached by id while it is being made, and
// the framework's WM_PAINT calls the object's Paint.
class TTestBar : public TControl {
public:
    TTestBar(TWindowsObject* parent, int id) : TControl(parent, id) {}
    LPCSTR GetClassName() override { return "TTestBar"; }
    int Paints = 0;
    void Paint(HDC dc, PAINTSTRUCT&) override {
        ++Paints;
        RECT client;
        GetClientRect(HWindow, &client);
        HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
    }
};

TEST_F(Dialog, ACustomChildIsAttachedByIdAndPaintedThroughPaint) {
    auto* dialog = new TTestDialog(&Owner, BarDialog);
    auto* bar = new TTestBar(dialog, IdBar);
    HWND attached = nullptr;
    HWND item = nullptr;
    COLORREF painted = 0;
    int paints = 0;
    dialog->OnSetup = [&](TTestDialog&) { attached = bar->HWindow; };
    dialog->OnShown = [&](TTestDialog& d) {
        item = GetDlgItem(d.HWindow, IdBar);
        InvalidateRect(item, nullptr, TRUE);
        UpdateWindow(item);
        paints = bar->Paints;
        HDC dc = GetDC(item);
        painted = GetPixel(dc, 3, 3);
        ReleaseDC(item, dc);
        d.CloseWindow(IDOK);
    };
    EXPECT_EQ(Exec(dialog), IDOK);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(attached, item);
    EXPECT_GE(paints, 1);
    EXPECT_EQ(painted, RGB(255, 0, 0));
}

} // namespace

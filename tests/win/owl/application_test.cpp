// Start-up and end of an application: the main window is made (and set
// up inside its creation), shown, and the loop runs until the quit message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "win/kernel/warn.h"
#include "win/owl/owl.h"
#include "win/windows.h"

namespace {

// Runs a small application through start-up, loop and end, and checks the order of the steps by
// the strings they push to Events. A test builds a TTinyApp with a TSetup value, which
// InitMainWindow hands to the TTinyWindow it makes; SetupWindow acts on that value while the
// window is still being created. The value thus decides whether the loop ends with a quit code,
// ends by a close, or is not entered. Events is shared by the tests, so the fixture clears it
// before each one.
constexpr UINT WM_QUITWITH = WM_USER + 40;

std::vector<std::string> Events;

class TTinyWindow : public TWindow {
public:
    // Under Run, PostQuit ends with status 42, Close asks CanClose once and ends with status 0,
    // and DestroyItself leaves no main window and a status other than 0.
    enum class TSetup { PostQuit, Close, DestroyItself };
    TTinyWindow(TSetup setup) : TWindow(nullptr, "Tiny"), Setup(setup) {
        Attr.X = 10;
        Attr.Y = 20;
        Attr.W = 120;
        Attr.H = 90;
    }
    TSetup Setup;
    BOOL AllowClose = TRUE;
    int CanCloseCalls = 0;

    LPCSTR GetClassName() override { return "TTinyWindow"; }

    void SetupWindow() override {
        TWindow::SetupWindow();
        Events.push_back("setup");
        // The window exists and is not shown yet; timers can be started.
        EXPECT_TRUE(IsWindow(HWindow));
        EXPECT_FALSE(IsWindowVisible(HWindow));
        // The timer is killed at once, long before its 1000 ms are up, so no WM_TIMER reaches the
        // loop.
        EXPECT_NE(SetTimer(HWindow, 1, 1000, nullptr), 0u);
        KillTimer(HWindow, 1);
        switch (Setup) {
        case TSetup::PostQuit:
            // Posted, not sent: the message waits in the queue until the loop fetches it. Sent, it
            // would run QuitWith here, and "loop, hidden" would be noted before "shown".
            PostMessage(HWindow, WM_QUITWITH, 42, 0);
            break;
        case TSetup::Close:
            PostMessage(HWindow, WM_CLOSE, 0, 0);
            break;
        case TSetup::DestroyItself:
            DestroyWindow(HWindow);
            break;
        }
    }
    BOOL CanClose() override {
        ++CanCloseCalls;
        return AllowClose;
    }
    void QuitWith(RTMessage msg) {
        Events.push_back(IsWindowVisible(HWindow) ? "loop, visible" : "loop, hidden");
        // WParam becomes the exit code: the 42 posted by SetupWindow comes out as app.Status.
        PostQuitMessage(static_cast<int>(msg.WParam));
    }

    DECLARE_RESPONSE_TABLE(TTinyWindow);
};
DEFINE_RESPONSE_TABLE(TTinyWindow, TWindow, RESPONSE(WM_QUITWITH, &TTinyWindow::QuitWith));

class TTinyApp : public TApplication {
public:
    TTinyApp(TTinyWindow::TSetup setup, int show = SW_SHOWNORMAL)
        : TApplication("Tiny", GetCurrentInstance(), nullptr, nullptr, show), Setup(setup) {}
    TTinyWindow::TSetup Setup;
    bool LoopEntered = false;

    void InitMainWindow() override {
        Events.push_back("init main window");
        MainWindow = new TTinyWindow(Setup);
    }
    void InitInstance() override {
        TApplication::InitInstance();
        // MainWindow is tested first because it is null after a window has destroyed itself in its
        // set-up.
        Events.push_back(MainWindow && IsWindowVisible(MainWindow->HWindow) ? "shown" : "not shown");
    }
    void MessageLoop() override {
        // Set before the base call, so it records that the loop was reached even if a waiting
        // message ends it at once.
        LoopEntered = true;
        TApplication::MessageLoop();
    }
};

class Application : public ::testing::Test {
protected:
    void SetUp() override {
        Events.clear();
        // A quit message an earlier test left behind would end the loop.
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
};

TEST_F(Application, SetUpRunsInsideCreationThenTheWindowIsShownAndTheLoopEndsWithTheQuitCode) {
    TTinyApp app(TTinyWindow::TSetup::PostQuit);
    app.Run();
    EXPECT_EQ(Events, (std::vector<std::string>{"init main window", "setup", "shown",
                                                "loop, visible"}));
    EXPECT_EQ(app.Status, 42);
    EXPECT_TRUE(app.LoopEntered);
}

TEST_F(Application, ClosingTheMainWindowAsksCanCloseAndEndsTheLoop) {
    TTinyApp app(TTinyWindow::TSetup::Close);
    app.Run();
    EXPECT_EQ(app.Status, 0);
    auto* window = static_cast<TTinyWindow*>(app.MainWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->CanCloseCalls, 1);
    EXPECT_EQ(window->HWindow, nullptr); // the window has gone, the object stays
}

TEST_F(Application, AMainWindowThatCannotBeMadeLeavesAnErrorStatusAndNoLoop) {
    TTinyApp app(TTinyWindow::TSetup::DestroyItself);
    app.Run();
    EXPECT_NE(app.Status, 0);
    EXPECT_FALSE(app.LoopEntered);
    EXPECT_EQ(app.MainWindow, nullptr);
}

// Destroyed by its own set-up, the window is destroyed once: no call of
// the layer is refused for a window that has gone.
TEST_F(Application, AWindowDestroyedInItsSetUpIsDestroyedOnce) {
    // The process id in the name keeps test runs going on at the same time from sharing one log.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tickwell-owl-warn-" + std::to_string(::getpid()) + ".log"))
                                 .string();
    std::filesystem::remove(path);
    win::kernel::OpenWarnings(path.c_str());
    TTinyApp app(TTinyWindow::TSetup::DestroyItself);
    app.Run();
    win::kernel::OpenWarnings(nullptr);
    std::ifstream in(path);
    std::stringstream refused;
    refused << in.rdbuf();
    std::filesystem::remove(path);
    EXPECT_EQ(refused.str(), "");
    EXPECT_EQ(app.MainWindow, nullptr);
}

TEST_F(Application, AWindowThatRefusesToCloseStays) {
    TTinyApp app(TTinyWindow::TSetup::PostQuit);
    // InitInstance without Run: the window is made and shown, but no loop turns. The posted
    // WM_QUITWITH stays in the queue, and WM_CLOSE has to be sent below, which calls the window
    // procedure directly.
    app.InitInstance();
    auto* window = static_cast<TTinyWindow*>(app.MainWindow);
    ASSERT_NE(window, nullptr);
    window->AllowClose = FALSE;
    SendMessage(window->HWindow, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window->HWindow));
    EXPECT_EQ(window->CanCloseCalls, 1);
    window->AllowClose = TRUE;
    SendMessage(window->HWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(window->HWindow, nullptr);
}

TEST_F(Application, TheWindowIsCreatedWithItsAttributesAndTheFrameworkClass) {
    TTinyApp app(TTinyWindow::TSetup::PostQuit);
    app.InitInstance();
    ASSERT_NE(app.MainWindow, nullptr);
    HWND hwnd = app.MainWindow->HWindow;
    RECT rect;
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.right - rect.left, 120);
    EXPECT_EQ(rect.bottom - rect.top, 90);
    // WS_OVERLAPPEDWINDOW joins several style bits, so the masked value must equal the whole of
    // it; a test for non-zero would pass with just one of them set.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & WS_OVERLAPPEDWINDOW,
              WS_OVERLAPPEDWINDOW);
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(GetCurrentInstance(), "TTinyWindow", &wc));
    EXPECT_EQ(wc.style, UINT(CS_HREDRAW | CS_VREDRAW));
    // A class background may be a system colour index plus one in place of a brush handle; the one
    // added keeps index 0 apart from a null brush.
    EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_WINDOW + 1)));
    EXPECT_EQ(TWindowsObject::FromHandle(hwnd), app.MainWindow);
}

} // namespace

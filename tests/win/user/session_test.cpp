/*
 * Checks the message loop where something breaks into the ordinary flow: a modal box, a quit, a
 * trace switched on by an environment variable, a native window that vanishes. The tests make
 * windows of the recording class, provoke the event and read the evidence from return values, the
 * shared log, the record of boxes or the trace file. Settings that outlast a test, such as the
 * auto answer and the trace variable, are put back by the test that changed them.
 */
#include "userfixture.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "win/kernel/timesource.h"
#include "win/toolkit/nativeevents.h"

using namespace usertest;

namespace {

TEST_F(UserTest, MessageBoxRunsAModalLoopThatKeepsOtherWindowsGoing) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    win::user::PumpMessagesForTest();
    // Posted before the box opens, so it is still queued when the box starts its own loop.
    PostMessage(hwnd, WM_USER + 7, 0, 0);
    win::user::AutoAnswerMessageBoxesForTest(true);
    Log().clear();
    EXPECT_EQ(MessageBox(hwnd, "Can not allocate Timmer", "Tickwell - Error", MB_TASKMODAL | MB_ICONINFORMATION), IDOK);
    win::user::AutoAnswerMessageBoxesForTest(false);
    EXPECT_EQ(Count(hwnd, WM_USER + 7), 1) << "dispatched from inside the box's loop";
    auto boxes = win::user::TakeMessageBoxesForTest();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Owner, hwnd);
    EXPECT_EQ(boxes[0].Text, "Can not allocate Timmer");
    EXPECT_EQ(boxes[0].Caption, "Tickwell - Error");
    // MB_TASKMODAL is 0x2000 and MB_ICONINFORMATION 0x40.
    EXPECT_EQ(boxes[0].Flags, 0x2040u);
}

TEST_F(UserTest, AQuitDuringAMessageBoxEndsItAndReachesTheOuterLoop) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // The quit is queued before the box opens. The box's loop meets it, gives up with IDCANCEL and
    // has to leave the quit for the outer GetMessage, which returns 0 with the same exit code.
    PostQuitMessage(4);
    EXPECT_EQ(MessageBox(hwnd, "x", "y", MB_OK), IDCANCEL);
    MSG msg;
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 4u);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(UserTest, TheTraceHasOneTimedLinePerMessageOfInterest) {
    char path[] = "/tmp/tickwell-trace-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    // Reopening picks up the variable, so it is set first here and cleared first below.
    setenv("TICKWELL_TRACE", path, 1);
    win::user::ReopenTraceForTest();
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    win::user::PumpMessagesForTest(); // the first WM_PAINT
    SendMessage(hwnd, WM_USER + 10, 0, 0);
    SendMessage(hwnd, WM_USER + 11, 0, 0); // not of interest
    PostMessage(hwnd, WM_LBUTTONUP, 0, 0);  // a click handled, which no picture shows
    UINT id = SetTimer(hwnd, 1, 20, nullptr);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        DispatchMessage(&msg);
        if (msg.message == WM_TIMER)
            break;
    }
    KillTimer(hwnd, id);
    unsetenv("TICKWELL_TRACE");
    win::user::ReopenTraceForTest();
    std::istringstream lines(ReadAll(path));
    std::vector<std::string> names;
    std::string line;
    long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch()).count();
    while (std::getline(lines, line)) {
        long long ms = 0;
        char name[32] = "";
        // The width 31 leaves room for the terminating zero in name; both fields must parse, so an
        // odd line fails at once.
        ASSERT_EQ(std::sscanf(line.c_str(), "%lld %31s", &ms, name), 2) << line;
        EXPECT_LE(std::llabs(now - ms), 60000) << "milliseconds since the epoch";
        names.push_back(name);
    }
    std::remove(path);
    // WM_USER + 10 is traced as WM_CLOCKTICK and WM_USER + 11 not at all. WM_PAINT stands before
    // the erase it causes, so its line is written before its handling is over.
    EXPECT_EQ(names, (std::vector<std::string>{"WM_PAINT", "WM_ERASEBKGND", "WM_CLOCKTICK", "WM_LBUTTONUP",
                                               "WM_TIMER"}))
        << "the erase comes from inside the default WM_PAINT";
}

// A native window another client destroyed: the window closes, whatever
// its procedure answers, and a window a modal box disabled goes the way a
// session end takes it.
TEST_F(UserTest, AWindowWhoseNativeWindowIsGoneClosesWhateverItAnswers) {
    struct Case {
        const char* Name;
        bool RefuseClose;
        bool Disabled;
        std::vector<UINT> Expected;
    };
    const Case cases[] = {
        {"closes", false, false, {WM_CLOSE, WM_DESTROY}},
        {"refuses the close", true, false, {WM_CLOSE, WM_DESTROY}},
        {"disabled by a box", false, true, {WM_QUERYENDSESSION, WM_ENDSESSION, WM_DESTROY}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        HWND other = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        win::user::PumpMessagesForTest();
        if (c.Disabled)
            EnableWindow(hwnd, FALSE);
        OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
            // Reporting the message as handled keeps it from DefWindowProc, which would otherwise
            // destroy the window; the window must go all the same.
            if (h == hwnd && m == WM_CLOSE && c.RefuseClose) {
                *r = 0;
                return true;
            }
            return false;
        };
        Log().clear();
        win::user::NativeWindowGone(hwnd);
        // The handler refers to this round's locals, so it is removed before they go out of scope.
        OnMessage() = nullptr;
        EXPECT_EQ(MessagesTo(hwnd, {WM_CLOSE, WM_QUERYENDSESSION, WM_ENDSESSION, WM_DESTROY}), c.Expected);
        EXPECT_FALSE(IsWindow(hwnd));
        if (c.Disabled) {
            EXPECT_FALSE(IsWindow(other)) << "a session end takes every window";
        } else {
            EXPECT_TRUE(IsWindow(other)) << "only the window that went";
            DestroyWindow(other);
        }
        win::user::NativeWindowGone(hwnd); // told again after it went: nothing
        MSG msg;
        // Empties the queue so that nothing left by this case is seen by the next.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
}

} // namespace

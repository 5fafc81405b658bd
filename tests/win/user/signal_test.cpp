// A termination signal reaches the program as a session end: the
// platform's own handler turns it into the toolkit's news.
#include "userfixture.h"

#include <csignal>
#include <cstdlib>

using namespace usertest;

namespace {

TEST_F(UserTest, ATerminationSignalEndsTheSessionLikeAShutdown) {
    HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND b = Make(WS_OVERLAPPEDWINDOW);
    win::user::PumpMessagesForTest();
    Log().clear();
    std::raise(SIGTERM);
    MSG msg;
    int dispatched = 0;
    while (GetMessage(&msg, nullptr, 0, 0) && dispatched < 1000) {
        DispatchMessage(&msg);
        ++dispatched;
    }
    EXPECT_EQ(msg.message, WM_QUIT) << "the loop ended";
    for (HWND hwnd : {a, b}) {
        auto order = MessagesTo(hwnd, {WM_QUERYENDSESSION, WM_ENDSESSION, WM_DESTROY});
        EXPECT_EQ(order, (std::vector<UINT>{WM_QUERYENDSESSION, WM_ENDSESSION, WM_DESTROY}));
        EXPECT_FALSE(IsWindow(hwnd));
    }
    bool ended = false;
    for (const Seen& s : Log())
        ended |= s.Message == WM_ENDSESSION && s.WParam == TRUE;
    EXPECT_TRUE(ended);
}

// Ended inside a modal loop, the process goes with status 0 there: nothing
// after the box's caller runs as if the user had answered it.
TEST_F(UserTest, ASessionEndingDuringAModalLoopEndsTheProcessThere) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
            win::user::PumpMessagesForTest();
            std::raise(SIGTERM);
            MessageBox(hwnd, "x", "y", MB_OK);
            std::exit(3); // returned into the box's caller
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

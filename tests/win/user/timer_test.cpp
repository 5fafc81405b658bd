/*
 * Drives timers with a simulated clock and checks when WM_TIMER comes, how often, and in what
 * order against other messages. The fixture feeds its Clock to the time source; time moves only
 * when a test adds to it or Run steps it, and Run serves due timers after each step. The tests
 * read the firing times Run returns, the shared log or the queue. The last test uses the real
 * clock and no fixture.
 */
#include "userfixture.h"

#include "win/kernel/timesource.h"

using namespace usertest;

namespace {

class TimerTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        Clock = 1'000'000'500; // half-way through a second
        // The source reads this fixture's Clock through the captured pointer, so TearDown must
        // take it away before the fixture is gone.
        win::kernel::SetTimeSource([this] { return Clock; });
    }
    void TearDown() override {
        win::kernel::SetTimeSource(nullptr);
        UserTest::TearDown();
    }
    // Runs the simulated clock forward in small steps, dispatching timers
    // when they are due; the times each WM_TIMER of hwnd came at.
    std::vector<long long> Run(HWND hwnd, long long until, long long step = 1) {
        std::vector<long long> at;
        while (Clock < until) {
            Clock += step;
            // Only entries added by this step are looked at, so each firing is stamped with the
            // clock of its own step.
            std::size_t before = Log().size();
            win::user::RunPendingTimersForTest();
            for (std::size_t i = before; i < Log().size(); ++i)
                if (Log()[i].Hwnd == hwnd && Log()[i].Message == WM_TIMER)
                    at.push_back(Clock);
        }
        return at;
    }
    long long Clock = 0;
};

TEST_F(TimerTest, WholeSecondsFireJustAfterTheSecondBoundary) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW);
    ASSERT_NE(SetTimer(hwnd, 1, 1000, nullptr), 0u);
    // From half-way through a second, 5000 ms cross five boundaries, the last one 500 ms before
    // the end.
    auto at = Run(hwnd, Clock + 5000);
    ASSERT_EQ(at.size(), 5u);
    for (std::size_t i = 0; i < at.size(); ++i) {
        long long into = at[i] % 1000;
        EXPECT_GE(into, 1) << i;
        EXPECT_LE(into, 20) << i;
        if (i) {
            EXPECT_EQ(at[i] - at[i - 1], 1000) << "no second skipped or repeated";
        }
    }
}

TEST_F(TimerTest, ALateLoopDoesNotShiftTheBoundary) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW);
    SetTimer(hwnd, 1, 1000, nullptr);
    Run(hwnd, Clock + 600); // first firing just past the boundary
    Clock += 400;           // the program was busy for 0.4 s past the next one
    win::user::RunPendingTimersForTest();
    auto at = Run(hwnd, Clock + 2000);
    ASSERT_FALSE(at.empty());
    EXPECT_LE(at[0] % 1000, 20) << "the next one is back on a boundary";
}

TEST_F(TimerTest, ClockChangesAndSuspendsRealign) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW);
    SetTimer(hwnd, 1, 1000, nullptr);
    Run(hwnd, Clock + 1000);
    struct Jump {
        const char* What;
        // The odd 250 and 777 ms matter: a jump of whole seconds would leave the clock's place
        // within the second unchanged, and a timer that never realigned would pass.
        long long By;
    } jumps[] = {{"clock set back an hour", -3'600'000 - 250}, {"resumed after a suspend", 86'400'000 + 777}};
    for (const Jump& j : jumps) {
        Clock += j.By;
        int atOnce = win::user::RunPendingTimersForTest();
        auto at = Run(hwnd, Clock + 3000);
        ASSERT_GE(at.size(), 2u) << j.What;
        EXPECT_LE(atOnce, 1) << "at most one pending: " << j.What;
        for (long long t : at)
            EXPECT_LE(t % 1000, 20) << j.What;
    }
}

TEST_F(TimerTest, AtMostOneTimerMessagePendingPerTimer) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW);
    SetTimer(hwnd, 1, 1000, nullptr);
    SetTimer(hwnd, 2, 2000, nullptr);
    Clock += 10'000; // ten seconds without looking at the queue
    MSG msg;
    std::vector<WPARAM> ids;
    // The clock stands still here, so the loop ends once both timers are taken, though ten
    // boundaries have gone by for the first of them.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        ids.push_back(msg.wParam);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<WPARAM>{1, 2}));
}

TEST_F(TimerTest, PostedMessagesAndPaintComeBeforeTimers) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    win::user::PumpMessagesForTest();
    SetTimer(hwnd, 1, 1000, nullptr);
    Clock += 1000;
    // All three are ready before the first look, and the invalidation comes before the post, so
    // the order seen is one of rank, not of arrival.
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessage(hwnd, WM_USER, 0, 0);
    std::vector<UINT> order;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        // Dispatching lets the default procedure validate the window; without it WM_PAINT would
        // keep coming back.
        DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_TIMER}));
}

TEST_F(TimerTest, IdZeroGetsAHandleThatKillTimerTakes) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW);
    UINT handle = SetTimer(hwnd, 0, 1000, nullptr);
    ASSERT_NE(handle, 0u);
    EXPECT_LE(handle, 0xFFFFu) << "fits the program's 16-bit variable";
    auto at = Run(hwnd, Clock + 1000);
    ASSERT_EQ(at.size(), 1u);
    for (const Seen& s : Log()) {
        if (s.Message == WM_TIMER) {
            EXPECT_EQ(s.WParam, 0u) << "wParam is the id asked for";
        }
    }
    // The handle, not the 0 asked for, ends the timer; a second call finds nothing to end.
    EXPECT_TRUE(KillTimer(hwnd, handle));
    EXPECT_TRUE(Run(hwnd, Clock + 3000).empty());
    EXPECT_FALSE(KillTimer(hwnd, handle));
}

TEST_F(TimerTest, TheFailureHookMakesOneSetTimerFail) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW);
    win::user::FailNextSetTimerForTest();
    EXPECT_EQ(SetTimer(hwnd, 0, 1000, nullptr), 0u);
    EXPECT_NE(SetTimer(hwnd, 0, 1000, nullptr), 0u);
}

// The callback is a plain function and cannot capture, so it counts here; the test sets the count
// to zero first.
int ProcCalls = 0;
void CountingProc(HWND, UINT message, UINT, DWORD) { ProcCalls += message == WM_TIMER; }

TEST_F(TimerTest, ACallbackTimerCallsItsProcedure) {
    ProcCalls = 0;
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW);
    SetTimer(hwnd, 3, 1000, CountingProc);
    Run(hwnd, Clock + 2000);
    EXPECT_EQ(ProcCalls, 2);
    EXPECT_EQ(Count(hwnd, WM_TIMER), 0) << "the procedure, not the window";
}

// The real clock: GetMessage sleeps until the timer is due, then delivers it.
TEST(RealTimerTest, GetMessageWakesForAShortTimer) {
    // No fixture runs for this test, so it resets the clock and the queue itself.
    win::kernel::SetTimeSource(nullptr);
    win::user::ResetQueueForTest();
    // With no window the id asked for is ignored, and the returned one comes back in wParam.
    UINT id = SetTimer(nullptr, 0, 30, nullptr);
    ASSERT_NE(id, 0u);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, id);
    KillTimer(nullptr, id);
}

} // namespace

// A monitor unplugged or replaced: windows left mostly on no monitor go,
// at their size, onto the nearest one; the others stay where they are.
#include "userfixture.h"

#include "win/toolkit/nativeevents.h"
#include "win/toolkit/nativewindow.h"

using namespace usertest;

namespace {

// Runs tests on a made-up desktop. Use only swaps the monitor list; a test must then call
// NativeMonitorsChanged to have the windows placed anew.
class MonitorChange : public UserTest {
protected:
    // Drops the made-up monitors first, so the base teardown no longer runs against them.
    void TearDown() override {
        win::toolkit::SetMonitorsForTest(nullptr);
        UserTest::TearDown();
    }
    static void Use(const std::vector<RECT>& rects) {
        std::vector<win::toolkit::NativeMonitor> monitors;
        for (const RECT& r : rects)
            monitors.push_back({r, r});
        win::toolkit::SetMonitorsForTest(&monitors);
    }
};

// The desktop was two monitors, 1280x1024 at (0,0) and 1720x1200 at
// (1280,0); the right one is replaced by a 1024x768 one, or unplugged.
TEST_F(MonitorChange, AWindowMostlyOnNoMonitorGoesOntoTheNearestAtItsSize) {
    struct TCase {
        const char* Name;
        std::vector<RECT> After;
        RECT Window;
        POINT Expected;
    };
    const RECT left{0, 0, 1280, 1024};
    const RECT smaller{1280, 0, 2304, 768};
    // A 150x150 window sent to the smaller monitor ends at its far corner: 2304-150 = 2154 and
    // 768-150 = 618. On the left one that is 1280-150 = 1130 and 1024-150 = 874. From 2229, 75 of
    // its 150 columns are on the monitor, and half is enough to stay; from 2254 only 50 are, so x
    // becomes 2154 while y, which already fits, stays 100. The 1500x1100 window fits nowhere and
    // goes to the monitor's top left corner.
    const TCase cases[] = {
        {"below and right of the smaller monitor",
         {left, smaller},
         {2800, 900, 2950, 1050},
         {2154, 618}},
        {"its monitor unplugged", {left}, {2800, 900, 2950, 1050}, {1130, 874}},
        {"half of it still on the smaller monitor",
         {left, smaller},
         {2229, 100, 2379, 250},
         {2229, 100}},
        {"a third of it on the smaller monitor",
         {left, smaller},
         {2254, 100, 2404, 250},
         {2154, 100}},
        {"wholly on the left monitor", {left, smaller}, {100, 100, 250, 250}, {100, 100}},
        {"larger than what is left", {left}, {1500, 50, 3000, 1150}, {0, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts again from the old desktop, where its window lies wholly on a monitor,
        // because the case before left its own list in place.
        Use({left, RECT{1280, 0, 3000, 1200}});
        const RECT& r = c.Window;
        HWND hwnd = Make(WS_POPUP | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top);
        ASSERT_NE(hwnd, nullptr);
        win::user::PumpMessagesForTest();
        Use(c.After);
        win::user::NativeMonitorsChanged();
        RECT now;
        ASSERT_TRUE(GetWindowRect(hwnd, &now));
        EXPECT_EQ(now.left, c.Expected.x);
        EXPECT_EQ(now.top, c.Expected.y);
        EXPECT_EQ(now.right - now.left, r.right - r.left) << "the size is kept";
        EXPECT_EQ(now.bottom - now.top, r.bottom - r.top);
        // Leaves no window behind for the next case's monitor change to move.
        DestroyWindow(hwnd);
    }
}

TEST_F(MonitorChange, MinimizedHiddenAndChildWindowsStay) {
    Use({RECT{0, 0, 1280, 1024}, RECT{1280, 0, 3000, 1200}});
    // This window and the minimized one are both created at 2800,900, on the monitor that goes
    // away, where a plain visible window would be moved.
    HWND hidden = Make(WS_POPUP, 2800, 900, 150, 150);
    HWND minimized = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 2800, 900, 150, 150);
    ShowWindow(minimized, SW_MINIMIZE);
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 100, 100, 400, 400);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 300, 300, 50, 50, "Recorder", parent);
    win::user::PumpMessagesForTest();
    // The parent spans 100 to 500 both ways, wholly on the monitor that remains, so neither it nor
    // the child has cause to move.
    RECT childBefore;
    GetWindowRect(child, &childBefore);
    Use({RECT{0, 0, 1280, 1024}});
    win::user::NativeMonitorsChanged();
    RECT r;
    GetWindowRect(hidden, &r);
    EXPECT_EQ(r.left, 2800) << "a hidden window is placed when it is shown";
    EXPECT_TRUE(IsIconic(minimized));
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, childBefore.left) << "a child goes with its parent";
}

} // namespace

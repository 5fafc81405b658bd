// Where the clock opens (the stored rectangle kept on the screen) and what
// it stores when it ends.
#include <ostream>
#include <string>
#include <vector>

#include "clockfixture.h"
#include "win/kernel/profiletrace.h"
#include "win/toolkit/nativewindow.h"

namespace clocktest {
namespace {

// A coordinate as screens plus pixels, so the table holds on any screen:
// {1, -40} is 40 pixels left of the right (or bottom) edge.
struct Coord {
    int Screens = 0;
    int Pixels = 0;
    int On(int screen) const { return Screens * screen + Pixels; }
};
using Stored = std::optional<Coord>; // none: the key is absent

struct OpenCase {
    const char* Name;
    Stored X, Y, Width, Height;
    Coord OpenX, OpenY, OpenW, OpenH;
    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.Name; }
};

class OpenPosition : public ClockTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenPosition, KeepsTheWindowOnTheScreen) {
    const OpenCase& c = GetParam();
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_GT(cx, 200);
    ASSERT_GT(cy, 200);
    auto store = [](const char* key, const Stored& value, int screen) {
        if (value)
            SetClockKey(key, std::to_string(value->On(screen)).c_str());
    };
    store("X", c.X, cx);
    store("Y", c.Y, cy);
    store("Width", c.Width, cx);
    store("Height", c.Height, cy);

    TTickwell clock(nullptr, "Tikwel");
    EXPECT_EQ(clock.Attr.X, c.OpenX.On(cx));
    EXPECT_EQ(clock.Attr.Y, c.OpenY.On(cy));
    EXPECT_EQ(clock.Attr.W, c.OpenW.On(cx));
    EXPECT_EQ(clock.Attr.H, c.OpenH.On(cy));
    EXPECT_EQ(clock.Attr.Style, WS_OVERLAPPEDWINDOW); // not visible until set up
}

constexpr Coord Px(int pixels) {
    return {0, pixels};
}
constexpr Coord Screen(int pixels) {
    return {1, pixels};
}
constexpr std::nullopt_t None = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Stored, OpenPosition,
    ::testing::Values(
        OpenCase{"NothingStored", None, None, None, None, Px(0), Px(0), Px(100), Px(100)},
        // X 2000 with width 100 on a 640 screen opens at 540.
        OpenCase{"PastRightEdge", Screen(-40), Px(20), Px(100), Px(100), Screen(-100), Px(20),
                 Px(100), Px(100)},
        OpenCase{"FarPastBothEdges", Screen(1360), Screen(900), Px(100), Px(80), Screen(-100),
                 Screen(-80), Px(100), Px(80)},
        OpenCase{"RightEdgeExactly", Screen(-100), Screen(-100), Px(100), Px(100), Screen(-100),
                 Screen(-100), Px(100), Px(100)},
        OpenCase{"LeftOfScreen", Px(-50), Px(-7), None, None, Px(0), Px(0), Px(100), Px(100)},
        // Pulled left past the edge, then to 0; the size is never cut.
        OpenCase{"WiderThanScreen", Px(10), Px(10), Screen(50), Screen(50), Px(0), Px(0),
                 Screen(50), Screen(50)},
        // -32768 means no position: it is not pulled left, only set to 0.
        OpenCase{"NoPositionStored", Px(-32768), None, Screen(50), None, Px(0), Px(0), Screen(50),
                 Px(100)},
        // The comparison is signed: a left edge far off to the left is not
        // "past the right edge".
        OpenCase{"FarLeftOfScreen", Px(-200), Px(-300), Px(100), Px(100), Px(0), Px(0), Px(100),
                 Px(100)},
        // In 16 bits -32768 plus a negative size wraps to a large sum; only
        // the no-position exemption keeps the window from being pulled to
        // the right of the screen.
        OpenCase{"NoPositionNegativeSize", None, None, Px(-100), Px(-100), Px(0), Px(0), Px(-100),
                 Px(-100)},
        // The sum is 16-bit as well: 32700 + 100 wraps negative and passes
        // the test, but a window that far away is brought back to the edge.
        OpenCase{"SumWrapsInSixteenBits", Px(32700), Px(32700), Px(100), Px(100), Screen(-100),
                 Screen(-100), Px(100), Px(100)}),
    [](const auto& info) { return std::string(info.param.Name); });

// SavePlacement in each state of the window. IconX/IconY/Icon are present
// beforehand so that their removal shows.
class SavePlacementTest : public ClockTest {
protected:
    HWND Clock() {
        NotFirstStart();
        SetClockKey("Icon", "1");
        SetClockKey("IconX", "5");
        SetClockKey("IconY", "6");
        auto* clock = MakeClock();
        return clock ? clock->HWindow : nullptr;
    }
    // The clock at 200,100, 150 x 120, then shown with `show`.
    HWND ClockShown(int show) {
        const HWND hwnd = Clock();
        if (hwnd) {
            MoveWindow(hwnd, 200, 100, 150, 120, TRUE);
            ShowWindow(hwnd, show);
            Pump();
        }
        return hwnd;
    }
    // Saves, and gives back every [Clock] write as "key=value" ("key-" for a
    // deletion), in the order made.
    std::vector<std::string> Save(HWND hwnd) {
        std::vector<std::string> writes;
        win::kernel::SetProfileTrace([&](const win::kernel::ProfileAccess& a) {
            if (a.Call == win::kernel::ProfileCall::Write && a.Key)
                writes.push_back(*a.Key + (a.Value ? "=" + *a.Value : "-"));
        });
        SavePlacement(hwnd);
        win::kernel::SetProfileTrace({});
        return writes;
    }
    void ExpectRect(int x, int y, int w, int h) {
        EXPECT_EQ(ClockKey("X"), std::to_string(x));
        EXPECT_EQ(ClockKey("Y"), std::to_string(y));
        EXPECT_EQ(ClockKey("Width"), std::to_string(w));
        EXPECT_EQ(ClockKey("Height"), std::to_string(h));
    }
    void ExpectNoIcon() {
        EXPECT_EQ(ClockKey("Icon"), std::nullopt);
        EXPECT_EQ(ClockKey("IconX"), std::nullopt);
        EXPECT_EQ(ClockKey("IconY"), std::nullopt);
    }
};

TEST_F(SavePlacementTest, NormalWindow) {
    const HWND hwnd = ClockShown(SW_SHOWNORMAL);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(Save(hwnd), (std::vector<std::string>{"Icon-", "IconX-", "IconY-", "Width=150",
                                                     "Height=120", "X=200", "Y=100"}));
    ExpectRect(200, 100, 150, 120);
    ExpectNoIcon();
}

TEST_F(SavePlacementTest, NegativeLeftEdgeKeepsItsSign) {
    const HWND hwnd = Clock();
    ASSERT_NE(hwnd, nullptr);
    MoveWindow(hwnd, -40, 30, 150, 120, TRUE);
    SavePlacement(hwnd);
    ExpectRect(-40, 30, 150, 120);
    // ...and the next start opens it at the left edge.
    TTickwell next(nullptr, "Tikwel");
    EXPECT_EQ(next.Attr.X, 0);
    EXPECT_EQ(next.Attr.Y, 30);
}

TEST_F(SavePlacementTest, MinimizedStoresTheIconAndTheRestoredRectangle) {
    const HWND hwnd = ClockShown(SW_MINIMIZE);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(IsIconic(hwnd));
    RECT icon;
    GetWindowRect(hwnd, &icon);

    const std::string iconX = std::to_string(icon.left), iconY = std::to_string(icon.top);
    EXPECT_EQ(Save(hwnd),
              (std::vector<std::string>{"Icon=1", "IconX=" + iconX, "IconY=" + iconY, "Width=150",
                                        "Height=120", "X=200", "Y=100"}));
    EXPECT_FALSE(IsIconic(hwnd));
    EXPECT_EQ(ClockKey("Icon"), "1");
    EXPECT_EQ(ClockKey("IconX"), iconX);
    EXPECT_EQ(ClockKey("IconY"), iconY);
    ExpectRect(200, 100, 150, 120);
}

TEST_F(SavePlacementTest, MaximizedStoresTheRestoredRectangle) {
    const HWND hwnd = ClockShown(SW_MAXIMIZE);
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(IsZoomed(hwnd));
    SavePlacement(hwnd);
    EXPECT_FALSE(IsZoomed(hwnd));
    ExpectRect(200, 100, 150, 120);
    ExpectNoIcon();
}

// Closing and the end of the session save only with "Save Position" on, and
// the clock always agrees to close.
struct EndCase {
    const char* Name;
    short SavePosition;
    bool Session; // WM_QUERYENDSESSION rather than CanClose
    bool Saves;
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.Name; }
};

class EndOfRun : public ClockTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndOfRun, SavesOnlyWhenAsked) {
    const EndCase& c = GetParam();
    NotFirstStart();
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    MoveWindow(clock->HWindow, 70, 60, 130, 110, TRUE);
    ClockSettings.SavePosition = c.SavePosition;
    if (c.Session) {
        EXPECT_NE(SendMessage(clock->HWindow, WM_QUERYENDSESSION, 0, 0), 0);
    } else {
        EXPECT_EQ(clock->CanClose(), TRUE);
    }
    if (c.Saves)
        EXPECT_EQ(ClockKey("X"), "70");
    else
        EXPECT_EQ(ClockKey("X"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Ends, EndOfRun,
                         ::testing::Values(EndCase{"CloseSaving", 1, false, true},
                                           EndCase{"CloseNotSaving", 0, false, false},
                                           EndCase{"CloseAnyNonZeroSaves", 2, false, true},
                                           EndCase{"SessionSaving", 1, true, true},
                                           EndCase{"SessionNotSaving", 0, true, false}),
                         [](const auto& info) { return std::string(info.param.Name); });


// Two monitors side by side, of different heights, the left one primary:
// the clock is kept on one monitor, the one that holds most of it or the
// nearest one, never across the seam or below the shorter one.
struct MonitorCase {
    const char* Name;
    std::optional<int> X, Y;
    int Width, Height;
    int OpenX, OpenY;
    friend void PrintTo(const MonitorCase& c, std::ostream* os) { *os << c.Name; }
};

class TwoMonitors : public ClockTest, public ::testing::WithParamInterface<MonitorCase> {
protected:
    void SetUp() override {
        ClockTest::SetUp();
        const std::vector<win::toolkit::NativeMonitor> monitors{
            {RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 1000}},
            {RECT{1280, 0, 2560, 600}, RECT{1280, 0, 2560, 600}},
        };
        win::toolkit::SetMonitorsForTest(&monitors);
    }
    void TearDown() override {
        win::toolkit::SetMonitorsForTest(nullptr);
        ClockTest::TearDown();
    }
};

TEST_P(TwoMonitors, KeepsTheWindowOnOneMonitor) {
    const MonitorCase& c = GetParam();
    if (c.X)
        SetClockKey("X", std::to_string(*c.X).c_str());
    if (c.Y)
        SetClockKey("Y", std::to_string(*c.Y).c_str());
    SetClockKey("Width", std::to_string(c.Width).c_str());
    SetClockKey("Height", std::to_string(c.Height).c_str());
    TTickwell clock(nullptr, "Tikwel");
    EXPECT_EQ(clock.Attr.X, c.OpenX);
    EXPECT_EQ(clock.Attr.Y, c.OpenY);
    EXPECT_EQ(clock.Attr.W, c.Width) << "the size is never cut";
    EXPECT_EQ(clock.Attr.H, c.Height);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, TwoMonitors,
    ::testing::Values(
        MonitorCase{"OnTheRightMonitor", 2000, 300, 100, 100, 2000, 300},
        // Below the right monitor, on no monitor: moved up onto it.
        MonitorCase{"BelowTheShorterMonitor", 2000, 800, 100, 100, 2000, 500},
        // Mostly on the left monitor, across the seam: pulled back onto it.
        MonitorCase{"AcrossTheSeamMostlyLeft", 1220, 100, 100, 100, 1180, 100},
        // Mostly on the right one: pushed onto it.
        MonitorCase{"AcrossTheSeamMostlyRight", 1260, 100, 100, 100, 1280, 100},
        MonitorCase{"PastTheRightEdge", 2500, 100, 100, 100, 2460, 100},
        MonitorCase{"NothingStored", std::nullopt, std::nullopt, 100, 100, 0, 0},
        // Larger than the monitor: at its left and top edges, size kept.
        MonitorCase{"LargerThanTheRightMonitor", 1500, 50, 1500, 700, 1280, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace clocktest

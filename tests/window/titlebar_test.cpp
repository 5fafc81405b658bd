// Switching the title bar: the style words, the profile, the outer
// rectangle, and the double-click that toggles it.
#include <ostream>
#include <string>
#include <vector>

#include "clockfixture.h"
#include "win/kernel/profiletrace.h"
#include "win/user/testing.h"

namespace clocktest {
namespace {

// The window manager's frame around a titled window, and the one-pixel
// border the layer draws around an untitled one.
constexpr RECT Frame{4, 22, 4, 4};
constexpr RECT Border{1, 1, 1, 1};

// The client area is what the frame leaves of the outer rectangle.
void ExpectClient(HWND hwnd, const RECT& frame) {
    RECT outer, client;
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, outer.right - outer.left - frame.left - frame.right);
    EXPECT_EQ(client.bottom, outer.bottom - outer.top - frame.top - frame.bottom);
}

struct TitleCase {
    const char* Name;
    DWORD StyleBefore;
    short Flag;
    DWORD StyleAfter; // WS_VISIBLE included: the switch ends by showing the window
    const char* Title;
    friend void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.Name; }
};

class TitleBar : public ClockTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleBar, ChangesOnlyTheFrameBitsAndKeepsTheOuterRectangle) {
    const TitleCase& c = GetParam();
    win::user::SetFrameMarginsForTest(&Frame);
    NotFirstStart();
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    const HWND hwnd = clock->HWindow;
    MoveWindow(hwnd, 40, 30, 160, 120, TRUE);
    SetWindowLong(hwnd, GWL_STYLE, LONG(c.StyleBefore));
    RECT before;
    GetWindowRect(hwnd, &before);
    std::vector<std::string> titles;
    win::kernel::SetProfileTrace([&](const win::kernel::ProfileAccess& a) {
        if (a.Call == win::kernel::ProfileCall::Write && a.Key == "Title")
            titles.push_back(a.Value.value_or("(deleted)"));
    });

    SetTitleBar(hwnd, c.Flag);
    win::kernel::SetProfileTrace({});

    EXPECT_EQ(DWORD(GetWindowLong(hwnd, GWL_STYLE)), c.StyleAfter)
        << std::hex << DWORD(GetWindowLong(hwnd, GWL_STYLE));
    EXPECT_EQ(titles, std::vector<std::string>{c.Title});
    EXPECT_EQ(ClockKey("Title"), c.Title);
    EXPECT_EQ(ClockSettings.HasTitle, c.Flag ? 1 : 0);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    RECT after;
    GetWindowRect(hwnd, &after);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    ExpectClient(hwnd, c.Flag ? Frame : Border);
    win::user::SetFrameMarginsForTest(nullptr);
}

constexpr DWORD Overlapped = WS_OVERLAPPEDWINDOW | WS_VISIBLE; // 0x10CF0000
constexpr DWORD Untitled =
    WS_VISIBLE | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX; // 0x108B0000

INSTANTIATE_TEST_SUITE_P(
    Styles, TitleBar,
    ::testing::Values(TitleCase{"OffFromOverlapped", Overlapped, 0, 0x108B0000, "0"},
                      TitleCase{"OnFromUntitled", Untitled, 1, 0x10CF0000, "1"},
                      // Writing the same state again still writes the key.
                      TitleCase{"OnWhenOn", Overlapped, 1, 0x10CF0000, "1"},
                      TitleCase{"OffWhenOff", Untitled, 0, 0x108B0000, "0"},
                      // Any non-zero flag means on.
                      TitleCase{"OnByAnyNonZero", Untitled, -3, 0x10CF0000, "1"},
                      // The low word is nobody's business here.
                      TitleCase{"LowWordKept", Overlapped | 0x00001234, 0, 0x108B1234, "0"},
                      // WS_POPUP is dropped with the caption.
                      TitleCase{"PopupDropped", Untitled | WS_POPUP, 0, 0x108B0000, "0"},
                      // The clip bits lie inside the mask and stay.
                      TitleCase{"ClipBitsKept", Untitled | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                0, 0x168B0000, "0"}),
    [](const auto& info) { return std::string(info.param.Name); });

static_assert(Overlapped == 0x10CF0000 && Untitled == 0x108B0000);

// With a window manager frame around a titled window, the switch keeps the
// outer rectangle: the client area grows by the frame, then shrinks again.
TEST_F(ClockTest, DoubleClickTogglesTheTitleBar) {
    win::user::SetFrameMarginsForTest(&Frame);
    NotFirstStart();
    SetClockKey("Title", "1");
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    const HWND hwnd = clock->HWindow;
    ASSERT_EQ(ClockSettings.HasTitle, 1);
    RECT first;
    GetWindowRect(hwnd, &first);

    ExpectClient(hwnd, Frame);

    SendMessage(hwnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    ExpectClient(hwnd, Border);
    EXPECT_EQ(ClockSettings.HasTitle, 0);
    EXPECT_EQ(ClockKey("Title"), "0");
    EXPECT_EQ(DWORD(GetWindowLong(hwnd, GWL_STYLE)) & WS_CAPTION, WS_BORDER);
    EXPECT_EQ(DWORD(GetWindowLong(hwnd, GWL_STYLE)) & WS_THICKFRAME, 0u);

    SendMessage(hwnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(ClockSettings.HasTitle, 1);
    EXPECT_EQ(ClockKey("Title"), "1");
    EXPECT_EQ(DWORD(GetWindowLong(hwnd, GWL_STYLE)) & (WS_CAPTION | WS_THICKFRAME),
              WS_CAPTION | WS_THICKFRAME);
    ExpectClient(hwnd, Frame);
    RECT last;
    GetWindowRect(hwnd, &last);
    EXPECT_EQ(last.left, first.left);
    EXPECT_EQ(last.top, first.top);
    EXPECT_EQ(last.right - last.left, first.right - first.left);
    EXPECT_EQ(last.bottom - last.top, first.bottom - first.top);
    win::user::SetFrameMarginsForTest(nullptr);
}

} // namespace
} // namespace clocktest

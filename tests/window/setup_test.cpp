// The clock window's set-up: the system menu, the first-start rule with
// its about box, stay-on-top, and the caption window under the icon.
#include <ostream>
#include <string>
#include <vector>

#include "clockfixture.h"
#include "win/gdi/gdistats.h"
#include "win/user/testing.h"
#include "window/clockapp.h"

namespace clocktest {
namespace {

std::string MenuText(HMENU menu, int position) {
    char text[64] = {};
    GetMenuString(menu, UINT(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

TEST_F(ClockTest, SystemMenuEndsWithAboutAndConfig) {
    NotFirstStart();
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    HMENU menu = GetSystemMenu(clock->HWindow, FALSE);
    ASSERT_EQ(GetMenuItemCount(menu), 12);
    EXPECT_EQ(GetMenuItemID(menu, 9), UINT(-1));
    EXPECT_EQ(GetMenuItemID(menu, 10), CM_ABOUT);
    EXPECT_EQ(MenuText(menu, 10), "About ...");
    EXPECT_EQ(GetMenuItemID(menu, 11), CM_CONFIG);
    EXPECT_EQ(MenuText(menu, 11), "Config ...");
    EXPECT_NE(TickTimer, 0u);
}

// What the about box saw of the clock while it was up.
struct FirstStartSeen {
    bool ClockVisible = true;
    std::optional<std::string> Top, Version;
};

struct FirstStartCase {
    const char* Name;
    const char* Top;     // null: absent
    const char* Version; // null: absent
    bool AboutShown;
    short StayOnTop;
    const char* TopAfter; // null: absent
    friend void PrintTo(const FirstStartCase& c, std::ostream* os) { *os << c.Name; }
};

class FirstStart : public ClockTest, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(FirstStart, ShowsTheAboutBoxBeforeTheClock) {
    const FirstStartCase& c = GetParam();
    if (c.Top)
        SetClockKey("Top", c.Top);
    if (c.Version)
        SetClockKey("Version", c.Version);
    FirstStartSeen seen;
    HWND clockWindow = nullptr;
    TDialogHand answerer("About Tickwell", IDOK, [&](HWND) {
        EnumWindows(
            [](HWND hwnd, LPARAM data) {
                if (GetWindowWord(hwnd, GWW_HINSTANCE) ==
                        WORD(reinterpret_cast<std::uintptr_t>(GetCurrentInstance())) &&
                    TWindowsObject::FromHandle(hwnd) &&
                    dynamic_cast<TTickwell*>(TWindowsObject::FromHandle(hwnd)))
                    *reinterpret_cast<HWND*>(data) = hwnd;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&clockWindow));
        seen.ClockVisible = clockWindow && IsWindowVisible(clockWindow);
        seen.Top = ClockKey("Top");
        seen.Version = ClockKey("Version");
    });

    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(answerer.Answered, c.AboutShown ? 1 : 0);
    if (c.AboutShown) {
        EXPECT_NE(clockWindow, nullptr);
        EXPECT_FALSE(seen.ClockVisible);
        EXPECT_EQ(seen.Top, c.Top ? std::optional<std::string>(c.Top) : std::nullopt);
        EXPECT_EQ(seen.Version, c.Version ? std::optional<std::string>(c.Version) : std::nullopt);
    }
    EXPECT_EQ(ClockSettings.StayOnTop, c.StayOnTop);
    EXPECT_EQ(ClockKey("Top"), c.TopAfter ? std::optional<std::string>(c.TopAfter) : std::nullopt);
    EXPECT_EQ(ClockKey("Version"), "544");
    EXPECT_EQ(ClockKey("Title"), "0");
    EXPECT_TRUE(IsWindowVisible(clock->HWindow));
    EXPECT_EQ(win::user::NativeInfoForTest(clock->HWindow).StaysOnTop, c.StayOnTop != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, FirstStart,
    ::testing::Values(FirstStartCase{"NoProfile", nullptr, nullptr, true, 1, "1"},
                      FirstStartCase{"TopFourCountsAsAbsent", "4", "544", true, 1, "1"},
                      FirstStartCase{"OtherVersion", "0", "543", true, 0, "0"},
                      FirstStartCase{"NoVersion", "1", nullptr, true, 1, "1"},
                      FirstStartCase{"KnownVersion", "0", "544", false, 0, "0"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ClockTest, AboutCommandRunsTheBoxAndChangesNothing) {
    NotFirstStart();
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    TDialogHand answerer("About Tickwell", IDOK);
    SendMessage(clock->HWindow, WM_SYSCOMMAND, CM_ABOUT, 0);
    EXPECT_EQ(answerer.Answered, 1);
    EXPECT_TRUE(IsWindow(clock->HWindow));
    EXPECT_FALSE(IsIconic(clock->HWindow));
}

HFONT MakeNumbersFont() {
    return CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helvetica");
}

// A cancelled configuration still re-applies everything: the digital font
// is dropped, stay-on-top is set from StayOnTop again, and the title bar is
// switched, so "Title" is written again.
TEST_F(ClockTest, ConfigCancelledStillReappliesTheSettings) {
    NotFirstStart();
    SetClockKey("Title", "1");
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    ASSERT_TRUE(win::user::NativeInfoForTest(clock->HWindow).StaysOnTop);
    SetClockKey("Title", "stale");
    NumbersFont = MakeNumbersFont();
    ClockSettings.StayOnTop = 0; // as if changed since set-up
    TDialogHand answerer("Tickwell Config", IDCANCEL);
    SendMessage(clock->HWindow, WM_SYSCOMMAND, CM_CONFIG, 0);
    EXPECT_EQ(answerer.Answered, 1);
    EXPECT_EQ(ClockKey("Title"), "1");
    EXPECT_EQ(NumbersFont, nullptr);
    EXPECT_FALSE(win::user::NativeInfoForTest(clock->HWindow).StaysOnTop);
}

// A move keeps the fitted digital font; a new size drops it (deleted, not
// leaked), so that the next paint fits one to the new size.
TEST_F(ClockTest, OnlyANewSizeDropsTheDigitalFont) {
    NotFirstStart();
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    const HFONT font = MakeNumbersFont();
    NumbersFont = font;
    const int fonts = win::gdi::LiveObjects().Fonts;
    MoveWindow(clock->HWindow, 30, 40, 100, 100, FALSE);
    EXPECT_EQ(NumbersFont, font);
    MoveWindow(clock->HWindow, 30, 40, 130, 90, FALSE);
    EXPECT_EQ(NumbersFont, nullptr);
    EXPECT_EQ(win::gdi::LiveObjects().Fonts, fonts - 1);
}

// A press anywhere on the face asks for the caption's move, with the press
// position passed along.
class TSysCommandWatch : public TTickwell {
public:
    using TTickwell::TTickwell;
    std::vector<std::pair<WPARAM, LPARAM>> Commands;
    void Watch(RTMessage msg) { Commands.emplace_back(msg.WParam, msg.LParam); }
    DECLARE_RESPONSE_TABLE(TSysCommandWatch);
};
// clang-format off
DEFINE_RESPONSE_TABLE(TSysCommandWatch, TTickwell,
    RESPONSE(WM_SYSCOMMAND, &TSysCommandWatch::Watch));
// clang-format on

TEST_F(ClockTest, PressOnTheFaceStartsTheMove) {
    NotFirstStart();
    auto* clock = MakeClock<TSysCommandWatch>();
    ASSERT_NE(clock, nullptr);
    SendMessage(clock->HWindow, WM_LBUTTONDOWN, 0, MAKELPARAM(37, 12));
    ASSERT_EQ(clock->Commands.size(), 1u);
    EXPECT_EQ(clock->Commands[0].first, WPARAM(0xF012));
    EXPECT_EQ(clock->Commands[0].second, MAKELPARAM(37, 12));
}

TEST_F(ClockTest, MinimumTrackingSizeIsTenByTen) {
    NotFirstStart();
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    MINMAXINFO info;
    info.ptMaxSize = {640, 480};
    info.ptMinTrackSize = {100, 30};
    info.ptMaxTrackSize = {700, 500};
    SendMessage(clock->HWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 10);
    EXPECT_EQ(info.ptMinTrackSize.y, 10);
    EXPECT_EQ(info.ptMaxSize.x, 640);
    EXPECT_EQ(info.ptMaxTrackSize.y, 500);
}

// While minimized the frame is not drawn: the icon is repainted instead.
TEST_F(ClockTest, NonClientPaintRepaintsOnlyTheIcon) {
    NotFirstStart();
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    const HWND hwnd = clock->HWindow;
    auto ncPaintInvalidates = [&] {
        Pump();
        ValidateRect(hwnd, nullptr);
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        RECT update;
        return GetUpdateRect(hwnd, &update, FALSE) != FALSE;
    };
    EXPECT_FALSE(ncPaintInvalidates());
    ShowWindow(hwnd, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(hwnd));
    EXPECT_TRUE(ncPaintInvalidates());
}

// --- the caption under the icon

HWND OwnWindow(const char* title) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = GetCurrentInstance();
    wc.lpszClassName = "TickwellTestOwn";
    RegisterClass(&wc);
    return CreateWindow("TickwellTestOwn", title, WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr,
                        nullptr, GetCurrentInstance(), nullptr);
}

TEST_F(ClockTest, FindOwnWindowSkipsOneAndIgnoresOtherInstances) {
    TDialogHand foreign("nothing to answer", IDOK); // a window of another instance
    const HWND a = OwnWindow("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(FindOwnWindow(a, GetCurrentInstance()), nullptr);
    const HWND b = OwnWindow("b");
    EXPECT_EQ(FindOwnWindow(a, GetCurrentInstance()), b);
    EXPECT_EQ(FindOwnWindow(b, GetCurrentInstance()), a);
    EXPECT_EQ(FindOwnWindow(a, TDialogHand::ForeignInstance()), foreign.Helper);
    DestroyWindow(b);
    EXPECT_EQ(FindOwnWindow(a, GetCurrentInstance()), nullptr);
    DestroyWindow(a);
}

// Found at set-up, the caption is hidden and never destroyed, and nobody
// looks for another one.
TEST_F(ClockTest, CaptionFoundAtSetupIsOnlyHidden) {
    NotFirstStart();
    const HWND caption = OwnWindow("caption");
    ASSERT_NE(caption, nullptr);
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(IconTitleWindow, caption);
    EXPECT_TRUE(IsWindow(caption));
    EXPECT_FALSE(IsWindowVisible(caption));
    ShowWindow(clock->HWindow, SW_MINIMIZE);
    Pump();
    SendMessage(clock->HWindow, WM_MOVE, 0, 0);
    EXPECT_EQ(IconTitleWindow, caption);
    EXPECT_TRUE(IsWindow(caption));
    DestroyWindow(caption);
}

// Without one at set-up, the first move while minimized finds the caption
// under the icon and destroys it; after that the handle stays as it is.
TEST_F(ClockTest, CaptionUnderTheIconIsDestroyedOnce) {
    NotFirstStart();
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    ASSERT_EQ(IconTitleWindow, nullptr);
    // A move that must not search: a window of ours made just before it
    // survives, and the handle stays what it was.
    auto moveSearchesNot = [&](const char* title) {
        const HWND bystander = OwnWindow(title);
        const HWND before = IconTitleWindow;
        SendMessage(clock->HWindow, WM_MOVE, 0, 0);
        EXPECT_EQ(IconTitleWindow, before) << title;
        EXPECT_TRUE(IsWindow(bystander)) << title;
        DestroyWindow(bystander);
    };
    moveSearchesNot("not minimized");

    ShowWindow(clock->HWindow, SW_MINIMIZE);
    Pump();
    SendMessage(clock->HWindow, WM_MOVE, 0, 0);
    const HWND found = IconTitleWindow;
    ASSERT_NE(found, nullptr);
    EXPECT_FALSE(IsWindow(found));

    ShowWindow(clock->HWindow, SW_RESTORE);
    Pump();
    ShowWindow(clock->HWindow, SW_MINIMIZE);
    Pump();
    moveSearchesNot("minimized again");
}

// Without a timer the clock says so and ends before it is ever shown; set-up
// stops there, so not even the first-start rule runs.
TEST_F(ClockTest, NoTimerEndsTheProgramWithAMessage) {
    App.reset();
    win::user::AutoAnswerMessageBoxesForTest(true);
    win::user::TakeMessageBoxesForTest();
    win::user::FailNextSetTimerForTest();
    char empty[] = "";
    const int status = WinMain(GetCurrentInstance(), nullptr, empty, SW_SHOWNORMAL);
    win::user::AutoAnswerMessageBoxesForTest(false);

    EXPECT_NE(status, 0);
    const auto boxes = win::user::TakeMessageBoxesForTest();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Text, "Can not allocate Timmer");
    EXPECT_EQ(boxes[0].Caption, "Tickwell - Error");
    EXPECT_EQ(boxes[0].Flags, 0x2040u);
    EXPECT_NE(boxes[0].Owner, nullptr);
    EXPECT_FALSE(IsWindow(boxes[0].Owner));
    EXPECT_EQ(ClockKey("Version"), std::nullopt);
    EXPECT_EQ(ClockKey("Title"), std::nullopt);
}

// The one-second timer reaches the tick.
TEST_F(ClockTest, TheTimerRunsTheTick) {
    NotFirstStart();
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    CurrentTime = TimeOf(10, 15, 30);
    Now = At(10, 15, 31, 2);
    win::user::RunPendingTimersForTest();
    win::user::PumpMessagesForTest();
    EXPECT_EQ(CurrentTime.Second, 31);
}

// Not the application's main window here, so the quit is the clock's own.
TEST_F(ClockTest, DestroyEndsTheProgram) {
    NotFirstStart();
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    const HWND hwnd = clock->HWindow;
    DestroyWindow(hwnd);
    EXPECT_FALSE(IsWindow(hwnd));
    MSG msg;
    bool quit = false;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        quit = quit || (msg.message == WM_QUIT && msg.wParam == 0);
    EXPECT_TRUE(quit);
}

} // namespace
} // namespace clocktest

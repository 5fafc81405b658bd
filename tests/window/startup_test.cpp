// Start-up: the first show command, the application object and WinMain.
#include <optional>
#include <ostream>
#include <string>

#include "clockfixture.h"
#include "window/clockapp.h"

namespace clocktest {
namespace {

struct ShowCase {
    const char* Name;
    const char* SavePosition; // null: absent
    const char* Icon;         // null: absent
    int Asked;
    int Chosen;
    short SavePositionAfter;
    friend void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.Name; }
};

class StartShow : public ClockTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(StartShow, ComesFromTheStoredPlacementOnlyWhenSavePositionIsOne) {
    const ShowCase& c = GetParam();
    if (c.SavePosition)
        SetClockKey("SavePosition", c.SavePosition);
    if (c.Icon)
        SetClockKey("Icon", c.Icon);
    EXPECT_EQ(ChooseShowCommand(c.Asked), c.Chosen);
    EXPECT_EQ(ClockSettings.SavePosition, c.SavePositionAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StartShow,
    ::testing::Values(ShowCase{"NoProfile", nullptr, nullptr, SW_SHOWMINNOACTIVE, SW_SHOWNORMAL, 1},
                      ShowCase{"IconStored", "1", "1", SW_SHOWNORMAL, SW_SHOWMINIMIZED, 1},
                      ShowCase{"IconAnyNonZero", "1", "7", SW_SHOWNORMAL, SW_SHOWMINIMIZED, 1},
                      ShowCase{"NoIconKey", "1", nullptr, SW_SHOWMINNOACTIVE, SW_SHOWNORMAL, 1},
                      ShowCase{"IconZero", "1", "0", SW_SHOWMAXIMIZED, SW_SHOWNORMAL, 1},
                      ShowCase{"NotSaving", "0", "1", SW_SHOWMINNOACTIVE, SW_SHOWMINNOACTIVE, 0},
                      ShowCase{"NotSavingNormal", "0", "1", SW_SHOWNORMAL, SW_SHOWNORMAL, 0},
                      ShowCase{"SavingTwoIsNotOne", "2", "1", SW_SHOWNORMAL, SW_SHOWNORMAL, 2}),
    [](const auto& info) { return std::string(info.param.Name); });

// The application object makes the clock, shows it with its show command and
// only then samples the time.
TEST_F(ClockTest, ApplicationShowsTheClockThenSamplesTheTime) {
    NotFirstStart();
    App.reset();
    Now = At(14, 7, 33, 40);
    TClockApp app("Tickwell", GetCurrentInstance(), nullptr, CommandLine, SW_SHOWMINIMIZED);
    app.InitInstance();
    ASSERT_EQ(app.Status, 0);
    auto* clock = dynamic_cast<TTickwell*>(app.MainWindow);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->Title, "Tikwel");
    EXPECT_EQ(clock->Parent, nullptr);
    EXPECT_TRUE(IsIconic(clock->HWindow));
    EXPECT_TRUE(SameTime(CurrentTime, TimeOf(14, 7, 33, 40)));
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(GetCurrentInstance(), "TTickwell", &wc));
    EXPECT_EQ(wc.style, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
    EXPECT_NE(wc.hIcon, nullptr);
    EXPECT_NE(wc.hIcon, LoadIcon(nullptr, IDI_APPLICATION));
    // The rest is the base class's filling.
    EXPECT_EQ(wc.hCursor, LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(wc.hbrBackground,
              reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1)));
    EXPECT_EQ(wc.lpszMenuName, nullptr);
    EXPECT_EQ(wc.cbClsExtra, 0);
    EXPECT_EQ(wc.cbWndExtra, 0);
}

// At a first start the about box opens inside set-up, before the sample:
// the clock behind it still holds 0:00:00.
TEST_F(ClockTest, TimeIsSampledOnlyAfterTheSetUp) {
    App.reset();
    Now = At(14, 7, 33, 40);
    std::optional<ClockTime> duringSetUp;
    TDialogHand answerer("About Tickwell", IDOK, [&](HWND) { duringSetUp = CurrentTime; });
    TClockApp app("Tickwell", GetCurrentInstance(), nullptr, CommandLine, SW_SHOWNORMAL);
    app.InitInstance();
    ASSERT_EQ(answerer.Answered, 1);
    ASSERT_TRUE(duringSetUp);
    EXPECT_TRUE(SameTime(*duringSetUp, ClockTime{}));
    EXPECT_TRUE(SameTime(CurrentTime, TimeOf(14, 7, 33, 40)));
}

// WinMain runs the loop to the quit message and returns its code; the quit
// posted beforehand is waiting in the queue when the loop starts.
TEST_F(ClockTest, WinMainReturnsTheQuitCode) {
    NotFirstStart();
    App.reset();
    PostQuitMessage(23);
    char empty[] = "";
    EXPECT_EQ(WinMain(GetCurrentInstance(), nullptr, empty, SW_SHOWNORMAL), 23);
}

} // namespace
} // namespace clocktest

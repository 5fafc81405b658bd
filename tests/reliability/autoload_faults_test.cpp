// "Auto Load" ticked on when it cannot be made true: the user is told, the
// clock runs on, and the next dialog shows the option as it really is.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "reliability.h"
#include "win/kernel/module.h"

namespace reliability {
namespace {

constexpr int IdAutoLoad = 306;

enum class TAutoLoadFault {
    MegabyteLoadLine,   // too long to be rewritten
    ReadOnlyWinIni,     // the line cannot be written
    AutostartBlocked,   // the line is written, the login entry cannot be
    UnspellableProgram, // no desktop entry can name this path
};

struct TAutoLoadCase {
    const char* Name;
    TAutoLoadFault Fault;
    const char* Told; // what the message must say
    friend void PrintTo(const TAutoLoadCase& c, std::ostream* os) { *os << c.Name; }
};

class AutoLoadFault : public ReliabilityTest, public ::testing::WithParamInterface<TAutoLoadCase> {
protected:
    void SetUp() override {
        ReliabilityTest::SetUp();
        win::kernel::SetModulePath("/opt/t/tickwell");
        win::user::AutoAnswerMessageBoxesForTest(true);
        win::user::TakeMessageBoxesForTest();
    }
    void TearDown() override {
        win::user::AutoAnswerMessageBoxesForTest(false);
        win::kernel::SetModulePath("");
        std::error_code ignored;
        std::filesystem::permissions(WinDir / "WIN.INI", std::filesystem::perms::owner_all, ignored);
        ReliabilityTest::TearDown();
    }
};

TEST_P(AutoLoadFault, TheUserIsToldAndTheDialogShowsTheTruth) {
    const TAutoLoadCase& c = GetParam();
    std::string others;
    if (c.Fault == TAutoLoadFault::MegabyteLoadLine)
        while (others.size() < (1u << 20) + 100)
            others += "/usr/bin/program" + std::to_string(others.size()) + " ";
    others += "other.exe";
    PutFile("TIKWEL.INI", "[Clock]\nTop=1\nVersion=544\n");
    PutFile("WIN.INI", "[windows]\nload=" + others + "\n");
    switch (c.Fault) {
    case TAutoLoadFault::MegabyteLoadLine:
        break;
    case TAutoLoadFault::ReadOnlyWinIni:
        std::filesystem::permissions(WinDir / "WIN.INI", std::filesystem::perms::owner_read);
        break;
    case TAutoLoadFault::AutostartBlocked:
        // A file where the autostart directory should be.
        WriteBytes(Dir / "xdg" / "autostart", "not a directory");
        break;
    case TAutoLoadFault::UnspellableProgram:
        win::kernel::SetModulePath("/opt/t\x01/tickwell");
        break;
    }

    TTickwell* clock = Start();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(ClockSettings.AutoLoad, 0);
    ASSERT_TRUE(Config([](HWND dialog) {
        SendDlgItemMessage(dialog, IdAutoLoad, win::ctl::BM_CLICK, 0, 0);
        TDialogHand::Press(dialog, IDOK);
    }));

    const auto boxes = win::user::TakeMessageBoxesForTest();
    ASSERT_EQ(boxes.size(), 1u) << "nobody was told that Auto Load stayed off";
    EXPECT_NE(boxes[0].Text.find(c.Told), std::string::npos) << boxes[0].Text;
    EXPECT_EQ(ClockSettings.AutoLoad, 0);
    EXPECT_EQ(Tick(2), 2);

    // The dialog opens on what holds: Auto Load off.
    int checked = -1;
    ASSERT_TRUE(Config([&checked](HWND dialog) {
        checked = int(SendDlgItemMessage(dialog, IdAutoLoad, BM_GETCHECK, 0, 0));
        TDialogHand::Press(dialog, IDCANCEL);
    }));
    EXPECT_EQ(checked, 0);
    Close();
    EXPECT_TRUE(win::user::TakeMessageBoxesForTest().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AutoLoadFault,
    ::testing::Values(
        TAutoLoadCase{"MegabyteLoadLine", TAutoLoadFault::MegabyteLoadLine, "too long"},
        TAutoLoadCase{"ReadOnlyWinIni", TAutoLoadFault::ReadOnlyWinIni, "could not be turned on"},
        TAutoLoadCase{"AutostartBlocked", TAutoLoadFault::AutostartBlocked, "autostart entry"},
        TAutoLoadCase{"UnspellableProgram", TAutoLoadFault::UnspellableProgram, "autostart entry"}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
} // namespace reliability

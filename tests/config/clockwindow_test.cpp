// The configuration dialog opened from the clock window's "Config ..."
// command: the clock goes on ticking behind it, and "Ok" changes the face.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "win/user/controlprotocol.h"
#include "win/user/testing.h"
#include "window/clockfixture.h"

namespace clocktest {
namespace {

// Reads the client area row by row from the top, so two snapshots of an unresized window compare
// equal only when every pixel does.
std::vector<COLORREF> Snapshot(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    std::vector<COLORREF> pixels;
    HDC dc = GetDC(hwnd);
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(hwnd, dc);
    return pixels;
}

bool Holds(const std::vector<COLORREF>& pixels, COLORREF color) {
    return std::find(pixels.begin(), pixels.end(), color) != pixels.end();
}

// A file that cannot be opened reads as an empty string. Binary mode keeps the bytes as they are,
// so a text read here can be written back unchanged.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the text has left the stream's
// buffer before the next dialog opens. Truncating drops whatever the file held before.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

void Press(HWND dialog, int id) {
    SendDlgItemMessage(dialog, id, win::ctl::BM_CLICK, 0, 0);
}

TEST_F(ClockTest, ClockKeepsTickingBehindTheConfigDialog) {
    NotFirstStart();
    SetClockKey("Type", "2");
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    // The time is set before the tick is sent by hand, so the clock is known to stand at second 30
    // and a later 31 has to come from another tick.
    Now = At(10, 15, 30, 50);
    SendMessage(clock->HWindow, WM_TIMER, TickTimer, 0);
    Pump();
    ASSERT_EQ(CurrentTime.Second, 30);

    // Empty until the first look at the dialog, which makes it the mark for that first look as
    // well.
    std::vector<COLORREF> before;
    bool tickedWhileOpen = false;
    bool faceChangedWhileOpen = false;
    int waited = 0;
    TDialogHand watcher;
    // Returning false asks to be called again for the same dialog, returning true ends the watch.
    watcher.Expect("Tickwell Config", [&](HWND dialog) {
        // The picture has to be taken before Now moves on, or it could already show second 31 and
        // the comparison would find no change.
        if (before.empty()) {
            before = Snapshot(clock->HWindow);
            Now = At(10, 15, 31, 50); // the clock's next second
            return false;
        }
        // The test sends no WM_TIMER from here on, so second 31 can only arrive through the
        // clock's own timer, served while the dialog is modal.
        tickedWhileOpen = CurrentTime.Second == 31;
        faceChangedWhileOpen = Snapshot(clock->HWindow) != before;
        // Give it a second or so of real time before calling it a failure.
        if ((tickedWhileOpen && faceChangedWhileOpen) || ++waited > 150) {
            // Cancelled after a failed wait too: the WM_SYSCOMMAND below returns only once the
            // dialog has ended.
            Press(dialog, IDCANCEL);
            return true;
        }
        return false;
    });
    SendMessage(clock->HWindow, WM_SYSCOMMAND, CM_CONFIG, 0);

    EXPECT_EQ(watcher.Answered, 1) << "the dialog was never seen";
    EXPECT_TRUE(tickedWhileOpen);
    EXPECT_TRUE(faceChangedWhileOpen);
    EXPECT_EQ(ClockKey("Type"), "2") << "the dialog was cancelled: nothing written";
}

// Auto Load switched off in the desktop's startup settings (the entry
// made Hidden) while the clock runs, or on again: Config shows what holds
// when it opens, not what held when the clock started.
TEST_F(ClockTest, ConfigShowsAutoLoadAsTheDesktopLeftItWhenItOpens) {
    NotFirstStart();
    char path[4096] = {};
    GetModuleFileName(GetCurrentInstance(), path, sizeof path);
    // The load line has to name the program before the clock is made, because AutoLoad is expected
    // to be 1 right after the start.
    WriteProfileString("windows", "load", path);
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    ASSERT_EQ(ClockSettings.AutoLoad, 1);
    const std::filesystem::path entry = Dir / "xdg" / "autostart" / "tickwell.desktop";
    ASSERT_TRUE(std::filesystem::exists(entry));
    const std::string kept = ReadText(entry);

    for (bool hidden : {true, false}) {
        SCOPED_TRACE(hidden ? "switched off" : "on again");
        // Both rounds write from the kept text, so the second one really removes the Hidden line
        // that the first one added.
        WriteText(entry, hidden ? kept + "Hidden=true\n" : kept);
        // Neither checked nor unchecked, so a handler that never ran cannot pass for a cleared
        // box.
        int shown = -1;
        TDialogHand watcher;
        watcher.Expect("Tickwell Config", [&](HWND dialog) {
            // Read before Cancel is pressed, while the box still exists.
            shown = int(SendDlgItemMessage(dialog, 306, BM_GETCHECK, 0, 0));
            Press(dialog, IDCANCEL);
            return true;
        });
        SendMessage(clock->HWindow, WM_SYSCOMMAND, CM_CONFIG, 0);
        ASSERT_EQ(watcher.Answered, 1);
        EXPECT_EQ(shown, hidden ? 0 : 1);
    }
}

TEST_F(ClockTest, ConfigOkWithDigitalRedrawsTheClockDigital) {
    NotFirstStart();
    SetClockKey("Type", "1");
    auto* clock = MakeClock();
    ASSERT_NE(clock, nullptr);
    SendMessage(clock->HWindow, WM_TIMER, TickTimer, 0);
    // Repaints the whole face before the picture is taken, so that the snapshot holds a complete
    // analog clock.
    InvalidateRect(clock->HWindow, nullptr, TRUE);
    Pump();
    const std::vector<COLORREF> analog = Snapshot(clock->HWindow);
    // Without this check the later test for missing hour marks could pass on a clock that never
    // drew them.
    ASSERT_TRUE(Holds(analog, ClockColors.HourMark)) << "no hour marks on the analog face";

    TDialogHand watcher;
    watcher.Expect("Tickwell Config", [](HWND dialog) {
        Press(dialog, 302); // "Digital"
        Press(dialog, IDOK);
        return true;
    });
    SendMessage(clock->HWindow, WM_SYSCOMMAND, CM_CONFIG, 0);
    ASSERT_EQ(watcher.Answered, 1);
    Pump();

    EXPECT_EQ(ClockSettings.FaceType, 2);
    EXPECT_EQ(ClockKey("Type"), "2");
    // Only the face was changed, yet Ok is expected to write all thirteen colours, those of the
    // other face included.
    const char* colorKeys[] = {
        "Numbers",  "Background",  "Hilight",    "Shadow",     "TextHilight", "TextShadow", "Face",
        "HourMark", "FaceHilight", "FaceShadow", "MinuteHand", "HourHand",    "SecondHand"};
    for (const char* key : colorKeys) {
        char value[32] = {};
        // The empty default makes a missing key read as "", which the next line rejects.
        GetPrivateProfileString(ColorsSection, key, "", value, sizeof value, ProfileName);
        EXPECT_STRNE(value, "") << key;
    }
    char background[32] = {};
    GetPrivateProfileString(ColorsSection, "Background", "", background, sizeof background,
                            ProfileName);
    // Colours are stored in decimal: 12632256 is 0xC0C0C0.
    EXPECT_STREQ(background, "12632256");

    const std::vector<COLORREF> digital = Snapshot(clock->HWindow);
    EXPECT_FALSE(Holds(digital, ClockColors.HourMark)) << "still analog";
    EXPECT_TRUE(Holds(digital, ClockColors.Numbers));
}

} // namespace
} // namespace clocktest

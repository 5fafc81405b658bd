// Runs the real configuration dialog modally and acts on it from inside its
// modal loop, the way a user would: through its controls.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "config/configdialog.h"
#include "model/settings.h"
#include "win/user/controlprotocol.h"
#include "win/windows.h"

namespace configtest {

// Control ids of dialog 402.
enum : int {
    IdOk = 1,
    IdCancel = 2,
    IdAnalog = 301,
    IdDigital = 302,
    IdStayOnTop = 304,
    IdShowSeconds = 305,
    IdAutoLoad = 306,
    IdSavePosition = 307,
    IdHasTitle = 308,
    IdReset = 309,
    IdCustom = 310,
    IdColorBar = 311,
    IdColorList = 313,
    Id3D = 315,
    IdFontList = 316,
};

constexpr UINT WM_RUNSCRIPT = WM_USER + 200;

// A control notification as a dialog receives it from its child.
inline void Notify(HWND dialog, int id, UINT code) {
    HWND control = GetDlgItem(dialog, id);
    SendMessage(dialog, WM_COMMAND, WPARAM(MAKELONG(WORD(id), WORD(code))),
                reinterpret_cast<LPARAM>(control));
}

// The configuration dialog with a script that runs once the dialog is up
// and its modal loop is turning. The script must end the dialog.
class TScriptedConfig : public TConfigDialog {
public:
    using TScript = std::function<void(TScriptedConfig&)>;

    TScriptedConfig(TWindowsObject* parent, TScript script)
        : TConfigDialog(parent, 402, &ClockSettings), Script(std::move(script)) {}

    TScript Script;
    bool Ran = false;

    void SetupWindow() override {
        TConfigDialog::SetupWindow();
        PostMessage(HWindow, WM_RUNSCRIPT, 0, 0);
    }
    // The script's message answers nobody's response table, so it ends up
    // here.
    void DefWndProc(RTMessage msg) override {
        if (msg.Message == WM_TIMER && msg.WParam == WatchdogTimer) {
            KillTimer(HWindow, WatchdogTimer);
            ADD_FAILURE() << "the script left the dialog open";
            CloseWindow(IDCANCEL);
            return;
        }
        if (msg.Message != WM_RUNSCRIPT) {
            TConfigDialog::DefWndProc(msg);
            return;
        }
        Ran = true;
        TScript script = std::move(Script);
        script(*this);
        // An ASSERT that failed left the script early: end the dialog, or
        // the test would wait for a user forever. A script that ends the
        // dialog by a key may do so a little later.
        if (::testing::Test::HasFatalFailure())
            CloseWindow(IDCANCEL);
        else if (HWindow)
            SetTimer(HWindow, WatchdogTimer, 2500, nullptr);
    }
    static constexpr UINT WatchdogTimer = 77;

    // --- the user's hands
    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendDlgItemMsg(id, message, wParam, lParam);
    }
    bool Checked(int id) { return Send(id, BM_GETCHECK) != 0; }
    // A click as the user's: the control toggles or checks itself and tells
    // the dialog.
    void Click(int id) { Send(id, win::ctl::BM_CLICK); }
    // A click on a list entry selects it and tells the dialog.
    void Pick(int list, int index) {
        Send(list, LB_SETCURSEL, WPARAM(index));
        Notify(HWindow, list, LBN_SELCHANGE);
    }
    int Selected(int list) { return int(Send(list, LB_GETCURSEL)); }
    std::vector<std::string> Entries(int list) {
        std::vector<std::string> texts;
        const int count = int(Send(list, LB_GETCOUNT));
        for (int i = 0; i < count; ++i) {
            char text[256] = {};
            Send(list, LB_GETTEXT, WPARAM(i), reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }
    bool FontListEnabled() { return IsWindowEnabled(GetDlgItem(HWindow, IdFontList)) != 0; }
    void PressOk() { Click(IdOk); }
    void PressCancel() { Click(IdCancel); }

    // The colour the bar shows on the screen once its pending paint is done.
    COLORREF BarPixel(int x, int y) {
        HWND bar = ColorBar->HWindow;
        UpdateWindow(bar);
        HDC dc = GetDC(bar);
        COLORREF pixel = GetPixel(dc, x, y);
        ReleaseDC(bar, dc);
        return pixel;
    }
    RECT BarRect() {
        RECT rect;
        GetClientRect(ColorBar->HWindow, &rect);
        return rect;
    }
};

// The thirteen colours in table order, for whole-table comparisons.
inline std::vector<COLORREF> ColorList(const TClockColors& c) {
    return {c.Numbers,    c.Background, c.Hilight,   c.Shadow,      c.TextHilight,
            c.TextShadow, c.Face,       c.HourMark,  c.FaceHilight, c.FaceShadow,
            c.MinuteHand, c.HourHand,   c.SecondHand};
}

inline std::vector<int> SettingsList(const TClockSettings& s) {
    return {s.FaceType,     s.StayOnTop, s.ShowSeconds, s.AutoLoad,
            s.SavePosition, s.HasTitle,  s.ThreeD};
}

// Thirteen different colours, none of them a default, so that a colour
// shown or stored can only have come from one entry.
inline TClockColors DistinctColors() {
    TClockColors c;
    COLORREF* entries[] = {&c.Numbers,     &c.Background, &c.Hilight,    &c.Shadow,
                           &c.TextHilight, &c.TextShadow, &c.Face,       &c.HourMark,
                           &c.FaceHilight, &c.FaceShadow, &c.MinuteHand, &c.HourHand,
                           &c.SecondHand};
    COLORREF value = 0x102030;
    for (COLORREF* entry : entries)
        *entry = value += 0x030507;
    return c;
}

// Every setting at a known value, and a Windows directory of its own, so
// that each test sees exactly what its dialog wrote.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/tickwell-config-XXXXXX";
        WinDir = mkdtemp(pattern);
        setenv("TICKWELL_WINDIR", WinDir.c_str(), 1);
        // "Auto Load" writes the session's autostart entry: never the real one.
        setenv("XDG_CONFIG_HOME", (WinDir + "/xdg").c_str(), 1);
        ClockSettings = TClockSettings{};
        ClockSettings.FaceType = 1;
        ClockSettings.ShowSeconds = 1;
        ClockSettings.SavePosition = 1;
        ClockSettings.ThreeD = 1;
        ClockColors = TClockColors{};
        std::snprintf(TypeFace, TypeFaceSize, "%s", "Helvetica");
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(WinDir, ignored);
    }

    // Runs the dialog modally; the result is what Execute returned.
    // `before` sees the dialog object before its window exists.
    int Run(TScriptedConfig::TScript script,
            const std::function<void(TScriptedConfig&)>& before = {}) {
        TScriptedConfig dialog(nullptr, std::move(script));
        if (before)
            before(dialog);
        int result = dialog.Execute();
        EXPECT_TRUE(dialog.Ran) << "the dialog never came up";
        return result;
    }

    std::string Profile(LPCSTR section, LPCSTR key) {
        char value[256] = {};
        GetPrivateProfileString(section, key, "<none>", value, sizeof value, ProfileName);
        return value;
    }
    std::string FileText(const char* name) {
        std::ifstream in(std::filesystem::path(WinDir) / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool FileExists(const char* name) {
        return std::filesystem::exists(std::filesystem::path(WinDir) / name);
    }

    std::string WinDir;
};

} // namespace configtest

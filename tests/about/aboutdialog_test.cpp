// The about box centres its client area, not its window, on the screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "about/aboutdialog.h"
#include "win/toolkit/nativewindow.h"
#include "win/user/dialogtemplate.h"
#include "win/user/testing.h"
#include "win/windows.h"

namespace {

// The box with its client area set to a chosen size before it centres
// itself, so that the formula can be tried at the screen's edges.
class TSizedAbout : public TAboutDialog {
public:
    TSizedAbout(int clientW, int clientH) : TAboutDialog(nullptr, 401), W(clientW), H(clientH) {}
    int W, H;
    void SetupWindow() override {
        RECT window, client;
        GetWindowRect(HWindow, &window);
        GetClientRect(HWindow, &client);
        SetWindowPos(HWindow, nullptr, 0, 0, W + (window.right - window.left) - client.right,
                     H + (window.bottom - window.top) - client.bottom, SWP_NOZORDER | SWP_NOMOVE);
        TAboutDialog::SetupWindow();
    }
};

struct CentreCase {
    const char* Name;
    int ClientW, ClientH; // relative to the screen's width and height
    int X, Y;
    friend void PrintTo(const CentreCase& c, std::ostream* os) { *os << c.Name; }
};

class AboutCentre : public ::testing::TestWithParam<CentreCase> {};

TEST_P(AboutCentre, PlacesTheWindowByTheClientSize) {
    const CentreCase& c = GetParam();
    // A real frame, so that the window's size and the client's differ.
    const RECT frame{4, 22, 4, 4};
    win::user::SetFrameMarginsForTest(&frame);
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    auto* box = new TSizedAbout(cx + c.ClientW, cy + c.ClientH);
    ASSERT_TRUE(box->Create());
    RECT client, window;
    GetClientRect(box->HWindow, &client);
    ASSERT_EQ(client.right, cx + c.ClientW);
    ASSERT_EQ(client.bottom, cy + c.ClientH);
    GetWindowRect(box->HWindow, &window);
    EXPECT_EQ(window.left, c.X);
    EXPECT_EQ(window.top, c.Y);
    delete box;
    win::user::SetFrameMarginsForTest(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Sizes, AboutCentre,
                         ::testing::Values(
                             // 640 wide with a client 260 wide: x = 190.
                             CentreCase{"Narrow", -380, -300, 190, 150},
                             CentreCase{"OddRemainder", -3, -7, 1, 3},
                             // -1 / 2 truncates toward zero; -5 / 2 is -2, partly off the screen.
                             CentreCase{"OnePixelWider", 1, 1, 0, 0},
                             CentreCase{"FivePixelsWider", 5, 5, -2, -2}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The template's own position (98, 38) plays no part, and the box as built
// from its template sits where the formula puts it.
TEST(AboutBox, IgnoresTheTemplatePosition) {
    const RECT frame{4, 22, 4, 4};
    win::user::SetFrameMarginsForTest(&frame);
    auto* box = new TAboutDialog(nullptr, 401);
    ASSERT_TRUE(box->Create());
    RECT client, window;
    GetClientRect(box->HWindow, &client);
    GetWindowRect(box->HWindow, &window);
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(window.left, (cx - client.right) / 2);
    EXPECT_EQ(window.top, (cy - client.bottom) / 2);
    char caption[64] = {};
    GetWindowText(box->HWindow, caption, sizeof caption);
    EXPECT_STREQ(caption, "About Tickwell");
    EXPECT_EQ(window.right - window.left, client.right + 8);
    delete box;
    win::user::SetFrameMarginsForTest(nullptr);
}

// With two monitors the box is centred on the one that holds most of the
// clock, by the same client-size formula; without a clock, on the primary.
TEST(AboutBox, CentresOnTheMonitorOfTheClock) {
    const RECT frame{4, 22, 4, 4};
    win::user::SetFrameMarginsForTest(&frame);
    const std::vector<win::toolkit::NativeMonitor> monitors{
        {RECT{1280, 0, 2560, 600}, RECT{1280, 0, 2560, 600}}, // primary, on the right
        {RECT{0, 0, 1280, 1024}, RECT{0, 0, 1280, 1024}},
    };
    win::toolkit::SetMonitorsForTest(&monitors);
    struct Case {
        const char* Name;
        RECT Clock; // none when empty
        RECT Monitor;
    };
    const Case cases[] = {
        {"clock on the left monitor", RECT{100, 700, 300, 900}, monitors[1].Rect},
        {"clock mostly on the right monitor", RECT{1200, 100, 1500, 300}, monitors[0].Rect},
        {"no clock: the primary monitor", RECT{}, monitors[0].Rect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TWindow* clock = nullptr;
        if (c.Clock.right > c.Clock.left) {
            clock = new TWindow(nullptr, "Tikwel");
            clock->Attr.X = c.Clock.left;
            clock->Attr.Y = c.Clock.top;
            clock->Attr.W = c.Clock.right - c.Clock.left;
            clock->Attr.H = c.Clock.bottom - c.Clock.top;
            ASSERT_TRUE(clock->Create());
        }
        auto* box = new TAboutDialog(clock, 401);
        ASSERT_TRUE(box->Create());
        RECT client, window;
        GetClientRect(box->HWindow, &client);
        GetWindowRect(box->HWindow, &window);
        const RECT& m = c.Monitor;
        EXPECT_EQ(window.left, m.left + (m.right - m.left - client.right) / 2);
        EXPECT_EQ(window.top, m.top + (m.bottom - m.top - client.bottom) / 2);
        delete box;
        if (clock) {
            DestroyWindow(clock->HWindow);
            delete clock;
        }
    }
    win::toolkit::SetMonitorsForTest(nullptr);
    win::user::SetFrameMarginsForTest(nullptr);
}

} // namespace

// The about box centres its client area, not its window, on the screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "about/aboutdialog.h"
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

} // namespace

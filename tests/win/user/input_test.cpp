/*
 * Feeds made-up mouse input to a window and checks the messages that come out of the queue. Most
 * tests make a window with Shown, inject input with explicit timestamps, then drain the queue with
 * Dispatched and compare what it collected. The caption-move tests go another way: they queue
 * pointer events in the toolkit, send WM_SYSCOMMAND and judge by the window's final rectangle.
 * Input has to be injected before the drain, which ends at the first empty peek.
 */
#include "userfixture.h"

#include "win/toolkit/nativewindow.h"

using namespace usertest;
using win::user::MouseAction;

namespace {

// Records mouse messages as they leave the queue and dispatches every message, recorded or not.
// The result therefore shows what was queued, not what a window procedure made of it.
std::vector<Seen> Dispatched() {
    std::vector<Seen> seen;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The range covers 0x0200 to 0x0205: move, left down, up and double-click, right down and
        // up. WM_RBUTTONDBLCLK, 0x0206, falls outside it.
        if (msg.message >= WM_MOUSEMOVE && msg.message <= WM_RBUTTONUP)
            seen.push_back({msg.hwnd, msg.message, msg.wParam, msg.lParam});
        DispatchMessage(&msg);
    }
    return seen;
}

// Keeps both kinds of left press in their order and drops moves and releases, so a test compares
// just which press came as a double-click.
std::vector<UINT> Presses(const std::vector<Seen>& seen) {
    std::vector<UINT> out;
    for (const Seen& s : seen)
        if (s.Message == WM_LBUTTONDOWN || s.Message == WM_LBUTTONDBLCLK)
            out.push_back(s.Message);
    return out;
}

class InputTest : public UserTest {
protected:
    // Pumps after creation, so that messages from creating and showing the window are not mixed
    // with the input a test injects later.
    HWND Shown(const char* cls) {
        HWND hwnd = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 100, 100, cls);
        win::user::PumpMessagesForTest();
        return hwnd;
    }
    // t is the time of the press, so the gap between two clicks is measured from press to press.
    void Click(HWND hwnd, int x, int y, unsigned long t) {
        win::user::SendMouseForTest(hwnd, MouseAction::Press, x, y, false, t);
        win::user::SendMouseForTest(hwnd, MouseAction::Release, x, y, false, t + 20);
    }
};

TEST_F(InputTest, TheSecondPressOfADoubleClickComesAsDblClkOnlyForClassesThatAsk) {
    // Both limits are read from the toolkit, so the late case (interval + 50 ms) and the far case
    // (distance + 3 pixels) lie just past them whatever their values are.
    int interval = win::toolkit::DoubleClickTime();
    int distance = win::toolkit::DoubleClickDistance();
    struct Case {
        const char* Class;
        int SecondAfter; // ms after the first press
        int Dx;          // pixels away
        std::vector<UINT> Expected;
    } cases[] = {
        {"RecorderDbl", 100, 0, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}},
        {"RecorderDbl", interval + 50, 0, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
        {"RecorderDbl", 100, distance + 3, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
        {"RecorderPlain", 100, 0, {WM_LBUTTONDOWN, WM_LBUTTONDOWN}},
    };
    unsigned long t = 100000;
    for (const Case& c : cases) {
        HWND hwnd = Shown(c.Class);
        Click(hwnd, 20, 20, t);
        Click(hwnd, 20 + c.Dx, 20, t + c.SecondAfter);
        EXPECT_EQ(Presses(Dispatched()), c.Expected) << c.Class << " " << c.SecondAfter << " " << c.Dx;
        // Puts the next case's first press 100 seconds after this one's, far too late to pair with
        // this case's second press.
        t += 100000;
    }
}

// The presses come at 1000, 1100 and 1200 ms. The second completes a pair and uses it up, so the
// third is a plain WM_LBUTTONDOWN although it follows by only 100 ms.
TEST_F(InputTest, AThirdQuickPressStartsOver) {
    HWND hwnd = Shown("RecorderDbl");
    Click(hwnd, 5, 5, 1000);
    Click(hwnd, 5, 5, 1100);
    Click(hwnd, 5, 5, 1200);
    EXPECT_EQ(Presses(Dispatched()), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(InputTest, MouseMessagesCarryClientCoordinates) {
    HWND hwnd = Shown("RecorderPlain");
    win::user::SendMouseForTest(hwnd, MouseAction::Move, 30, 40, false, 10);
    win::user::SendMouseForTest(hwnd, MouseAction::Press, 7, 9, true, 20);
    win::user::SendMouseForTest(hwnd, MouseAction::Release, 7, 9, true, 30);
    auto seen = Dispatched();
    // Stops the test here on a wrong count, because the indexing below needs three elements.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Message, WM_MOUSEMOVE);
    EXPECT_EQ(seen[0].LParam, MAKELPARAM(30, 40)) << "inside the layer's border";
    EXPECT_EQ(seen[1].Message, WM_RBUTTONDOWN);
    EXPECT_EQ(seen[1].WParam & 0x0002, 0x0002u) << "MK_RBUTTON";
    EXPECT_EQ(seen[2].Message, WM_RBUTTONUP);
    EXPECT_EQ(seen[2].LParam, MAKELPARAM(7, 9));
}

// A message's pt is where the pointer was at the last mouse input, in
// screen pixels; a message posted after it carries the same point.
TEST_F(InputTest, MessagesCarryThePointerOfTheLastMouseInput) {
    HWND hwnd = Shown("RecorderPlain");
    MoveWindow(hwnd, 120, 80, 100, 100, FALSE);
    win::user::PumpMessagesForTest();
    RECT outer;
    GetWindowRect(hwnd, &outer);
    const int border = 1; // WS_BORDER
    // The third point is in the last client column: 100 pixels less a border on each side leave
    // 98, so x ends at 97.
    struct {
        int X, Y;
    } moves[] = {{30, 40}, {0, 0}, {99 - 2 * border, 5}};
    for (const auto& at : moves) {
        win::user::SendMouseForTest(hwnd, MouseAction::Move, at.X, at.Y, false, 10);
        PostMessage(hwnd, WM_USER, 0, 0);
        // Client to screen: with the window's corner at 120,80, the point 30,40 becomes 120+1+30,
        // 80+1+40, which is 151,121.
        const POINT want{outer.left + border + at.X, outer.top + border + at.Y};
        MSG msg;
        int seen = 0;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_MOUSEMOVE || msg.message == WM_USER) {
                EXPECT_EQ(msg.pt.x, want.x) << at.X << "," << at.Y << " message " << msg.message;
                EXPECT_EQ(msg.pt.y, want.y) << at.X << "," << at.Y << " message " << msg.message;
                ++seen;
            }
            DispatchMessage(&msg);
        }
        // One move and one WM_USER. Without this count the checks in the loop could pass by not
        // running at all.
        EXPECT_EQ(seen, 2);
    }
}

TEST_F(InputTest, ADisabledWindowGetsNoInput) {
    HWND hwnd = Shown("RecorderPlain");
    EnableWindow(hwnd, FALSE);
    Click(hwnd, 5, 5, 1000);
    EXPECT_TRUE(Dispatched().empty());
}

// Offscreen has no window manager move: the layer follows the pointer
// itself until the button is released, inside the WM_SYSCOMMAND send.
TEST_F(InputTest, ACaptionMoveWithoutWindowManagerFollowsThePointer) {
    HWND hwnd = Shown("RecorderPlain");
    MoveWindow(hwnd, 100, 100, 100, 100, FALSE);
    // The button has to be down for the move to start; the next test makes the same request after
    // a release and the window stays.
    win::user::SendMouseForTest(hwnd, MouseAction::Press, 10, 10, false, 1);
    // What the pointer does once the move has begun, queued in the toolkit.
    win::user::PostMouseForTest(hwnd, MouseAction::Move, 40, 30);
    win::user::PostMouseForTest(hwnd, MouseAction::Release, 40, 30);
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(10, 10));
    win::user::PumpMessagesForTest();
    RECT r;
    GetWindowRect(hwnd, &r);
    // The pointer travels from 10,10 to 40,30, so each edge shifts by 30 across and 20 down:
    // 100,100 becomes 130,120 and 200,200 becomes 230,220.
    EXPECT_EQ(r, (RECT{130, 120, 230, 220})) << "moved by the pointer's travel, size kept";
}

TEST_F(InputTest, AMoveAskedForAfterTheButtonWentUpDoesNothing) {
    HWND hwnd = Shown("RecorderPlain");
    MoveWindow(hwnd, 100, 100, 100, 100, FALSE);
    win::user::SendMouseForTest(hwnd, MouseAction::Press, 10, 10, false, 1);
    win::user::SendMouseForTest(hwnd, MouseAction::Release, 10, 10, false, 2);
    win::user::PostMouseForTest(hwnd, MouseAction::Move, 40, 30);
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, MAKELPARAM(10, 10));
    win::user::PumpMessagesForTest();
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r, (RECT{100, 100, 200, 200})) << "a click is not a drag";
}

} // namespace

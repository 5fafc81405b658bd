/*
 * Checks the order in which messages leave the queue: a sent message runs inside the call, posted
 * ones wait, WM_PAINT follows what is posted, and WM_QUIT ends GetMessage. The tests create
 * windows through the fixture, post to them, take messages out with PeekMessage or GetMessage, and
 * look at the MSG or at the fixture's log. The log grows when a window procedure runs, so a posted
 * message shows up there only after DispatchMessage. Tests that start with a visible window empty
 * the queue first, or its first paint would be mixed into what they check.
 */
#include "userfixture.h"

using namespace usertest;

namespace {

constexpr UINT WM_PING = WM_USER + 1;

// Gives the message numbers in the order they were taken out, dispatching each on the way. The
// limit of 50 ends the loop when a window never validates and WM_PAINT would come without end.
// WM_QUIT is noted but not dispatched, since it belongs to no window.
std::vector<UINT> DispatchAll() {
    std::vector<UINT> seen;
    MSG msg;
    for (int i = 0; i < 50 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        if (msg.message == WM_QUIT) {
            seen.push_back(WM_QUIT);
            break;
        }
        seen.push_back(msg.message);
        DispatchMessage(&msg);
    }
    return seen;
}

TEST_F(UserTest, SendMessageRunsAtOncePostMessageWaits) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW);
    // The answer is twice wParam, so 21 sent gives 42 at once and 1 posted gives 2 from
    // DispatchMessage. That shows the result travels back on both ways.
    OnMessage() = [](HWND, UINT m, WPARAM w, LPARAM, LRESULT* r) {
        if (m != WM_PING)
            return false;
        *r = LRESULT(w * 2);
        return true;
    };
    Log().clear();
    EXPECT_EQ(SendMessage(hwnd, WM_PING, 21, 0), 42);
    EXPECT_EQ(Count(hwnd, WM_PING), 1);
    EXPECT_TRUE(PostMessage(hwnd, WM_PING, 1, 0));
    EXPECT_EQ(Count(hwnd, WM_PING), 1) << "posted, not yet dispatched";
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_PING);
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(DispatchMessage(&msg), 2);
    EXPECT_EQ(Count(hwnd, WM_PING), 2);
    // Make did not return this handle, so the post has to report failure instead of queueing a
    // message for no window.
    EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(std::uintptr_t{0x7FFF0001}), WM_PING, 0, 0));
}

TEST_F(UserTest, PaintComesOnlyWhenNothingIsPostedAndUntilValidated) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    DispatchAll(); // the first paint of a new window: DefWindowProc validates
    InvalidateRect(hwnd, nullptr, FALSE);
    PostMessage(hwnd, WM_PING, 0, 0);
    PostMessage(hwnd, WM_PING, 0, 0);
    // The window was invalidated before either post, yet its paint comes last: the kind of message
    // decides, not the time.
    EXPECT_EQ(DispatchAll(), (std::vector<UINT>{WM_PING, WM_PING, WM_PAINT}));
    EXPECT_TRUE(DispatchAll().empty()) << "WM_PAINT's default validated the window";

    // A window that does not validate gets WM_PAINT again and again.
    OnMessage() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) { return m == WM_PAINT; };
    InvalidateRect(hwnd, nullptr, FALSE);
    MSG msg;
    // The handler claims WM_PAINT, so DefWindowProc never gets to validate and every peek finds
    // the paint again.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_PAINT);
        DispatchMessage(&msg);
    }
    ValidateRect(hwnd, nullptr);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserTest, HiddenWindowsAreNotPainted) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW);
    InvalidateRect(hwnd, nullptr, TRUE);
    MSG msg;
    // Part of the window is already invalid here, but while it is hidden no WM_PAINT is made for
    // it.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
}

TEST_F(UserTest, PeekWithoutRemoveLeavesTheMessage) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW);
    PostMessage(hwnd, WM_PING, 5, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // The 5 shows it is the message the first peek saw, and the empty queue after it that peeking
    // made no second copy.
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserTest, FiltersPickMessagesByWindowAndRange) {
    HWND a = Make(WS_OVERLAPPEDWINDOW);
    HWND b = Make(WS_OVERLAPPEDWINDOW);
    PostMessage(a, WM_PING, 1, 0);
    PostMessage(b, WM_PING + 5, 2, 0);
    MSG msg;
    // The window filter passes over the older message for a; wParam 2 marks the one for b.
    ASSERT_TRUE(PeekMessage(&msg, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    // Only a's WM_PING is left, just below the range, so nothing matches and it must stay queued
    // for the next peek.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PING + 1, WM_PING + 9, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_PING, WM_PING, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 1u);
}

TEST_F(UserTest, QuitEndsGetMessageAfterWhatWasPostedBefore) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW);
    PostMessage(hwnd, WM_PING, 0, 0);
    PostQuitMessage(3);
    MSG msg;
    EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_PING);
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(UserTest, MessagesForADestroyedWindowAreDropped) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW);
    PostMessage(hwnd, WM_PING, 0, 0);
    DestroyWindow(hwnd);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserTest, TranslateMessageMakesTheCharacterComeNext) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    DispatchAll();
    win::user::SendKeyForTest(hwnd, 0x41 /* Qt::Key_A */, "a", false);
    PostMessage(hwnd, WM_PING, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    ASSERT_EQ(msg.message, WM_KEYDOWN);
    EXPECT_EQ(msg.hwnd, hwnd);
    EXPECT_EQ(msg.wParam, UINT('A')) << "letters as upper-case virtual keys";
    EXPECT_TRUE(TranslateMessage(&msg));
    // WM_CHAR has to go in front of the WM_PING already waiting; added at the end, it would come
    // second.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_CHAR);
    EXPECT_EQ(msg.wParam, UINT('a'));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PING);
}

TEST_F(UserTest, KeysArriveAsWindowsVirtualKeys) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    DispatchAll();
    struct Case {
        int QtKey;
        const char* Text;
        UINT Vk;
    } cases[] = {
        {0x01000001, "\t", 9},   {0x01000004, "\r", 13}, {0x01000000, "\x1b", 27}, {0x20, " ", 32},
        {0x01000012, "", 37},    {0x01000013, "", 38},   {0x01000014, "", 39},     {0x01000015, "", 40},
        {0x5A, "z", UINT('Z')}, {0x37, "7", UINT('7')},
    };
    // Each key must leave exactly one message here, as TranslateMessage is not called. Anything
    // left over would be what the next pass finds in place of its WM_KEYDOWN.
    for (const Case& c : cases) {
        win::user::SendKeyForTest(hwnd, c.QtKey, c.Text, false);
        MSG msg;
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << c.Vk;
        EXPECT_EQ(msg.message, WM_KEYDOWN);
        EXPECT_EQ(msg.wParam, c.Vk);
    }
}

} // namespace

/*
 * Exercises window creation, destruction, class lookup, text, stacking order and size limits
 * through the Windows API calls themselves. Tests open windows of the Recorder class, whose
 * messages can be read back from Log() and answered through the OnMessage() hook, then compare
 * message order, return values and, in places, the native window's state. Order matters within a
 * test: a hook must be set before the window is made, and the log is cleared just before the step
 * whose messages are examined.
 */
#include "userfixture.h"

#include "win/toolkit/nativewindow.h"

using namespace usertest;

namespace {

TEST_F(UserTest, CreationSendsNcCreateThenCreateWithTheCreateParams) {
    int cookie = 42;
    void* seen = nullptr;
    OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
        // The CREATESTRUCT is valid only while the message is being handled, so the pointer is
        // copied out here.
        if (m == WM_CREATE)
            seen = reinterpret_cast<CREATESTRUCT*>(l)->lpCreateParams;
        return false;
    };
    HWND hwnd = CreateWindow("Recorder", "T", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                             TestInstance(), &cookie);
    Created.push_back(hwnd);
    ASSERT_TRUE(hwnd);
    auto order = MessagesTo(hwnd, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE});
    // Guards the two index reads below. WM_SIZE and WM_MOVE may follow but are not required.
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ(order[0], WM_NCCREATE);
    EXPECT_EQ(order[1], WM_CREATE);
    EXPECT_EQ(seen, &cookie);
}

TEST_F(UserTest, CreationFailsForAnUnknownClassOrARefusedCreate) {
    EXPECT_EQ(Make(WS_OVERLAPPED, 0, 0, 10, 10, "NoSuchClass"), nullptr);
    OnMessage() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_CREATE)
            return false;
        *r = -1;
        // True makes -1 the message's result, and a -1 from WM_CREATE refuses the window; false
        // leaves a message to its usual handling.
        return true;
    };
    HWND refused = Make(WS_OVERLAPPED);
    EXPECT_EQ(refused, nullptr);
    // The refused window's handle was never returned, so the log is searched across all windows
    // for proof that it was torn down.
    EXPECT_GT(std::count_if(Log().begin(), Log().end(), [](const Seen& s) { return s.Message == WM_NCDESTROY; }), 0);
}

TEST_F(UserTest, ClassNamesMatchWithoutCase) {
    HWND hwnd = Make(WS_OVERLAPPED, 0, 0, 10, 10, "rEcOrDeR");
    EXPECT_TRUE(hwnd);
    WNDCLASS wc;
    EXPECT_TRUE(GetClassInfo(TestInstance(), "RECORDERDBL", &wc));
    EXPECT_EQ(wc.style, UINT(CS_DBLCLKS));
    WNDCLASS again;
    again.lpfnWndProc = RecordingProc;
    again.lpszClassName = "recorder";
    EXPECT_EQ(RegisterClass(&again), 0) << "a second class of the same name";
}

TEST_F(UserTest, DestroyedHandlesAreNeverValidAgain) {
    HWND first = Make(WS_OVERLAPPED);
    ASSERT_TRUE(DestroyWindow(first));
    EXPECT_FALSE(IsWindow(first));
    HWND second = Make(WS_OVERLAPPED);
    EXPECT_NE(first, second) << "the slot is reused with a new generation";
    // The second window is alive at this point, so a stale handle that matched on slot alone would
    // wrongly reach it.
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(DestroyWindow(first));
    EXPECT_EQ(SendMessage(first, WM_USER, 0, 0), 0);
}

TEST_F(UserTest, DestroyTellsParentThenChildrenAndKillsTimers) {
    HWND parent = Make(WS_OVERLAPPEDWINDOW);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 1, 1, 10, 10, "Recorder", parent, 7);
    ASSERT_TRUE(child);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetDlgItem(parent, 7), child);
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 7);
    ASSERT_NE(SetTimer(parent, 1, 10, nullptr), 0u);
    ASSERT_NE(SetTimer(child, 2, 10, nullptr), 0u);
    Log().clear();
    DestroyWindow(parent);
    std::vector<std::pair<HWND, UINT>> order;
    for (const Seen& s : Log())
        if (s.Message == WM_DESTROY || s.Message == WM_NCDESTROY)
            order.emplace_back(s.Hwnd, s.Message);
    // WM_DESTROY travels downwards while the child still exists; WM_NCDESTROY comes back upwards,
    // so the parent's is the last message of all.
    std::vector<std::pair<HWND, UINT>> expected{
        {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(KillTimer(parent, 1)) << "timers go with their window";
    EXPECT_FALSE(KillTimer(child, 2));
    EXPECT_FALSE(win::user::NativeInfoForTest(parent).Exists);
}

TEST_F(UserTest, InstanceWordIsTheLowWordOfTheInstanceHandle) {
    HWND hwnd = CreateWindow("Recorder", "T", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                             reinterpret_cast<HINSTANCE>(std::uintptr_t{0x12345678}), nullptr);
    Created.push_back(hwnd);
    // A window word holds 16 bits, so 0x12345678 reads back as 0x5678. Code comparing instances
    // this way must cut its own handle to a WORD first.
    EXPECT_EQ(GetWindowWord(hwnd, GWW_HINSTANCE), 0x5678);
}

TEST_F(UserTest, WindowTextGoesThroughTheProcedure) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW);
    EXPECT_TRUE(SetWindowText(hwnd, "Tikwel"));
    char buffer[4];
    // Four bytes hold three characters and the terminator, and the returned count leaves the
    // terminator out. The stored title stays whole.
    EXPECT_EQ(GetWindowText(hwnd, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "Tik");
    EXPECT_EQ(Count(hwnd, WM_SETTEXT), 1);
    EXPECT_EQ(win::user::NativeInfoForTest(hwnd).Title, "Tikwel");
}

BOOL CollectAll(HWND hwnd, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(hwnd);
    return TRUE;
}

BOOL StopAtSecond(HWND hwnd, LPARAM data) {
    auto* v = reinterpret_cast<std::vector<HWND>*>(data);
    v->push_back(hwnd);
    // Returns true at size 1 and false at size 2; the false ends the enumeration and becomes the
    // result of EnumWindows.
    return v->size() < 2;
}

TEST_F(UserTest, EnumWindowsGoesFromTheTopOfTheZOrder) {
    HWND a = Make(WS_OVERLAPPED);
    HWND b = Make(WS_OVERLAPPED);
    HWND c = Make(WS_OVERLAPPED);
    Make(WS_CHILD, 0, 0, 5, 5, "Recorder", a);
    std::vector<HWND> seen;
    EXPECT_TRUE(EnumWindows(CollectAll, reinterpret_cast<LPARAM>(&seen)));
    EXPECT_EQ(seen, (std::vector<HWND>{c, b, a})) << "newest on top; children are not top-level";

    // The zeros are ignored because of the NOMOVE and NOSIZE flags. From c, b, a the three calls
    // give a, c, b, then c, a, b, then c, b, a: the last HWND_TOP lifts b only to just below the
    // topmost c.
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(c, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    seen.clear();
    EnumWindows(CollectAll, reinterpret_cast<LPARAM>(&seen));
    EXPECT_EQ(seen, (std::vector<HWND>{c, b, a})) << "a topmost window stays above the others";

    // Losing topmost leaves c above the ordinary windows, so raising a gives a, c, b, of which the
    // callback sees two.
    SetWindowPos(c, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(a, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    seen.clear();
    EXPECT_FALSE(EnumWindows(StopAtSecond, reinterpret_cast<LPARAM>(&seen)));
    EXPECT_EQ(seen, (std::vector<HWND>{a, c}));
}

TEST_F(UserTest, StayOnTopChangesTheNativeFlagInPlace) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_TRUE(win::user::NativeInfoForTest(hwnd).Visible);
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    auto info = win::user::NativeInfoForTest(hwnd);
    EXPECT_TRUE(info.StaysOnTop);
    EXPECT_TRUE(info.Visible) << "not re-created, so not hidden";
    SetWindowPos(hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_FALSE(win::user::NativeInfoForTest(hwnd).StaysOnTop);
}

TEST_F(UserTest, ScreenMetricsAreTheVirtualDesktop) {
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN),
              win::toolkit::VirtualDesktop().right - win::toolkit::VirtualDesktop().left);
}

} // namespace

namespace {

// A top-level window may be larger than the desktop (a size given on a
// larger screen comes back whole), up to twice its size in each direction.
TEST_F(UserTest, ATopLevelWindowMayBeLargerThanTheDesktopWithinBounds) {
    const int dw = GetSystemMetrics(SM_CXSCREEN), dh = GetSystemMetrics(SM_CYSCREEN);
    struct Case {
        int Width, Height, WantWidth, WantHeight;
    };
    // On a desktop 1280 wide, 1980 is kept, 2560 is exactly the limit and kept, and 30000 is cut
    // to 2560. The first row needs a desktop of at least 700 by 400 to stay within twice its size.
    const Case cases[] = {
        {dw + 700, dh + 400, dw + 700, dh + 400},
        {2 * dw, 2 * dh, 2 * dw, 2 * dh},
        {30000, 30000, 2 * dw, 2 * dh},
    };
    for (const Case& c : cases) {
        HWND hwnd = Make(WS_OVERLAPPED, 0, 0, c.Width, c.Height);
        ASSERT_NE(hwnd, nullptr);
        RECT r;
        GetWindowRect(hwnd, &r);
        EXPECT_EQ(r.right - r.left, c.WantWidth) << c.Width << "x" << c.Height;
        EXPECT_EQ(r.bottom - r.top, c.WantHeight) << c.Width << "x" << c.Height;
        DestroyWindow(hwnd);
    }
}

} // namespace

/*
 * Takes top-level windows through being minimized, maximized, restored, disabled and closed, and
 * checks that style bits, rectangles, messages and native state agree. The tests act through
 * ShowWindow, system commands or hooks that play the window manager, then query the window, the
 * message log or the record of pushes. Some effects come inside the call and others only once the
 * queue is pumped, so where a test clears the log and pumps decides what its expectations cover.
 * FindOwn looks for the extra caption window that exists while a window is minimized.
 */
#include "userfixture.h"

using namespace usertest;

namespace {

// An EnumWindows callback: returning FALSE ends the enumeration at the first match, and TRUE goes
// on. GetWindowWord gives 16 bits, so the instance is cut to its low word before the two are
// compared.
BOOL FirstOfInstance(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<std::pair<HWND, HWND>*>(data); // skip, found
    if (hwnd != search->first && GetWindowWord(hwnd, GWW_HINSTANCE) == LOWORD(std::uintptr_t(TestInstance()))) {
        search->second = hwnd;
        return FALSE;
    }
    return TRUE;
}

// Returns the first window of the tests' instance other than skip, or null when there is none;
// with a null skip, no window is passed over.
HWND FindOwn(HWND skip) {
    std::pair<HWND, HWND> search{skip, nullptr};
    EnumWindows(FirstOfInstance, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

// Adds a class with an icon. The classes of UserTest set none, and the paint messages a minimized
// window gets differ between the two.
class StateTest : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        WNDCLASS wc;
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = TestInstance();
        wc.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
        wc.lpszClassName = "IconRecorder";
        RegisterClass(&wc);
    }
};

TEST_F(StateTest, MinimizeAndRestoreTrackTheStyleAndTheRectangles) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 150, 120, "IconRecorder");
    RECT normal;
    GetWindowRect(hwnd, &normal);
    // The commands run in order on the one window, each starting from the state the last one left:
    // SW_SHOWMAXIMIZED begins minimized, and the final SW_SHOWNORMAL must find its way from
    // maximized back to the first rectangle.
    struct Case {
        int Command;
        bool Iconic, Zoomed;
    } cases[] = {
        {SW_SHOWMINNOACTIVE, true, false}, {SW_SHOWNORMAL, false, false}, {SW_MINIMIZE, true, false},
        {SW_RESTORE, false, false},        {SW_SHOWMINIMIZED, true, false}, {SW_SHOWMAXIMIZED, false, true},
        {SW_SHOWNORMAL, false, false},
    };
    for (const Case& c : cases) {
        ShowWindow(hwnd, c.Command);
        win::user::PumpMessagesForTest();
        EXPECT_EQ(IsIconic(hwnd), c.Iconic) << c.Command;
        EXPECT_EQ(IsZoomed(hwnd), c.Zoomed) << c.Command;
        EXPECT_EQ((GetWindowLong(hwnd, GWL_STYLE) & WS_MINIMIZE) != 0, c.Iconic) << c.Command;
        RECT client;
        GetClientRect(hwnd, &client);
        if (c.Iconic) {
            EXPECT_EQ(client, (RECT{0, 0, 64, 64})) << "the icon's size";
        }
        if (!c.Iconic && !c.Zoomed) {
            RECT r;
            GetWindowRect(hwnd, &r);
            EXPECT_EQ(r, normal) << "back to the normal rectangle after " << c.Command;
        }
    }
}

TEST_F(StateTest, MinimizedPaintsGoIntoTheIconAndTheIconToTheDesktop) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 150, 120, "IconRecorder");
    win::user::PumpMessagesForTest();
    Log().clear();
    win::user::TakePushedRectsForTest();
    ShowWindow(hwnd, SW_MINIMIZE);
    // Read before any pumping: WM_SIZE must have been sent from inside ShowWindow.
    bool minimizedSize = false;
    for (const Seen& s : Log())
        minimizedSize |= s.Message == WM_SIZE && s.WParam == 1;
    EXPECT_TRUE(minimizedSize) << "WM_SIZE with SIZE_MINIMIZED";
    Log().clear();
    win::user::PumpMessagesForTest();
    auto order = MessagesTo(hwnd, {WM_PAINT, WM_PAINTICON, WM_ICONERASEBKGND, WM_ERASEBKGND});
    // The filter also names WM_PAINT and WM_ERASEBKGND, so an exact match proves that neither was
    // sent.
    EXPECT_EQ(order, (std::vector<UINT>{WM_ICONERASEBKGND, WM_PAINTICON})) << "the class has an icon";
    bool iconPushed = false;
    for (const auto& p : win::user::TakePushedRectsForTest())
        iconPushed |= p.Hwnd == hwnd && p.Icon;
    EXPECT_TRUE(iconPushed);

    // The program's own picture in the icon: the whole window context is the icon.
    HDC dc = GetWindowDC(hwnd);
    // Larger than the 64 by 64 icon, so the pushed rectangle shows the clipping, and (63, 63) is
    // the last pixel inside it.
    RECT all{0, 0, 70, 70};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(hwnd, dc);
    auto pushed = win::user::TakePushedRectsForTest();
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_TRUE(pushed[0].Icon);
    EXPECT_EQ(pushed[0].Rect, (RECT{0, 0, 64, 64}));
    EXPECT_EQ(win::user::IconPixelForTest(hwnd, 63, 63), 0u);
    EXPECT_TRUE(win::user::NativeInfoForTest(hwnd).HasIcon);
}

TEST_F(StateTest, AWindowWithoutClassIconGetsWmPaintWhileMinimized) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ShowWindow(hwnd, SW_MINIMIZE);
    // Messages sent by the minimizing itself are dropped; only what the pump delivers is counted.
    Log().clear();
    win::user::PumpMessagesForTest();
    EXPECT_EQ(Count(hwnd, WM_PAINTICON), 0);
    EXPECT_EQ(Count(hwnd, WM_PAINT), 1);
}

TEST_F(StateTest, TheIconCaptionComesWithTheIconAndGoesOnRestore) {
    // Make gives its windows the tests' instance; this one needs a foreign one, so that FindOwn
    // must tell them apart. It is added to Created by hand for TearDown.
    HWND other = CreateWindow("Recorder", "other", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr,
                              reinterpret_cast<HINSTANCE>(std::uintptr_t{0x9999}), nullptr);
    Created.push_back(other);
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 150, 120, "IconRecorder");
    EXPECT_EQ(FindOwn(hwnd), nullptr) << "before minimizing nothing of ours";

    ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
    HWND caption = FindOwn(hwnd);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(GetWindowWord(caption, GWW_HINSTANCE), GetWindowWord(hwnd, GWW_HINSTANCE));
    std::vector<HWND> z;
    EnumWindows([](HWND h, LPARAM d) { reinterpret_cast<std::vector<HWND>*>(d)->push_back(h); return TRUE; },
                reinterpret_cast<LPARAM>(&z));
    auto at = std::find(z.begin(), z.end(), hwnd);
    ASSERT_NE(at, z.end());
    ASSERT_NE(at + 1, z.end());
    EXPECT_EQ(*(at + 1), caption) << "right behind its window";
    // ShowWindow returns whether the window was visible before, so this also shows that the
    // caption was visible.
    EXPECT_TRUE(ShowWindow(caption, SW_HIDE));

    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_FALSE(IsWindow(caption));
    EXPECT_EQ(FindOwn(hwnd), nullptr);

    // Minimized again: a new one, which the program may destroy itself.
    ShowWindow(hwnd, SW_MINIMIZE);
    HWND second = FindOwn(hwnd);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, caption);
    // Destroying the caption must leave its window minimized, and the restore that follows must
    // cope with the caption being gone.
    EXPECT_TRUE(DestroyWindow(second));
    EXPECT_TRUE(IsIconic(hwnd));
    ShowWindow(hwnd, SW_RESTORE);
    EXPECT_FALSE(IsIconic(hwnd));
    DestroyWindow(hwnd);
    // With nothing skipped, this covers hwnd and its caption both.
    EXPECT_EQ(FindOwn(nullptr), nullptr);
}

TEST_F(StateTest, TheWindowManagersMinimizeIsTheSameAsTheProgramsOwn) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 150, 120, "IconRecorder");
    // Comes from the native side with no ShowWindow; the pump lets the news arrive before the
    // state is read.
    win::user::MinimizeNativelyForTest(hwnd);
    win::user::PumpMessagesForTest();
    EXPECT_TRUE(IsIconic(hwnd));
    EXPECT_NE(FindOwn(hwnd), nullptr);
}

TEST_F(StateTest, ACloseFromTheWindowManagerAsksTheProcedure) {
    bool refuse = true;
    // While refuse holds, the message counts as handled and the result stays 0; afterwards
    // WM_CLOSE reaches DefWindowProc. The flag is captured by reference, so changing it below
    // changes the answer.
    OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM, LRESULT*) { return m == WM_CLOSE && refuse; };
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    win::user::RequestCloseForTest(hwnd);
    win::user::PumpMessagesForTest();
    EXPECT_EQ(Count(hwnd, WM_CLOSE), 1);
    EXPECT_TRUE(IsWindow(hwnd)) << "the procedure kept it";
    refuse = false;
    win::user::RequestCloseForTest(hwnd);
    win::user::PumpMessagesForTest();
    EXPECT_FALSE(IsWindow(hwnd)) << "DefWindowProc destroyed it";
}

// The window manager's restore or minimize may not have reached the
// toolkit when a close comes: the state at the close is the server's.
TEST_F(StateTest, ACloseTakesTheStateTheServerHasTheWindowIn) {
    using win::user::NativeState;
    struct Case {
        const char* What;
        bool MinimizedBefore;
        // Null means there is no server to ask; the state already known then stands.
        const NativeState* Server;
        bool IconicAtClose;
    };
    const NativeState normal = NativeState::Normal, minimized = NativeState::Minimized;
    const Case cases[] = {
        {"restored on the server, not yet told", true, &normal, false},
        {"minimized on the server, not yet told", false, &minimized, true},
        {"the server agrees", true, &minimized, true},
        {"no server to ask", true, nullptr, true},
    };
    for (const Case& c : cases) {
        win::user::SetServerStateForTest(nullptr);
        HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 40, 150, 120, "IconRecorder");
        if (c.MinimizedBefore)
            ShowWindow(hwnd, SW_MINIMIZE);
        win::user::PumpMessagesForTest();
        // Neither 0 nor 1, so a WM_CLOSE that never came fails the comparison.
        int iconicAtClose = -1;
        RECT rectAtClose{};
        OnMessage() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
            if (m == WM_CLOSE && h == hwnd) {
                iconicAtClose = IsIconic(hwnd) ? 1 : 0;
                GetWindowRect(hwnd, &rectAtClose);
            }
            return false;
        };
        // Set only after the pump, so the window still has its old state when the close is sent.
        // In the first case it is minimized, and must answer as restored, 150 by 120, by the time
        // its procedure sees WM_CLOSE.
        win::user::SetServerStateForTest(c.Server);
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        win::user::SetServerStateForTest(nullptr);
        OnMessage() = nullptr;
        EXPECT_EQ(iconicAtClose, c.IconicAtClose ? 1 : 0) << c.What;
        if (!c.IconicAtClose) {
            EXPECT_EQ(rectAtClose.right - rectAtClose.left, 150)
                << c.What << ": the normal rectangle";
            EXPECT_EQ(rectAtClose.bottom - rectAtClose.top, 120)
                << c.What << ": the normal rectangle";
        }
        EXPECT_FALSE(IsWindow(hwnd)) << c.What;
    }
}

TEST_F(StateTest, SystemCommandsCarryOutTheStandardActions) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(hwnd));
    SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(hwnd));
    SendMessage(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_TRUE(IsZoomed(hwnd));
    SendMessage(hwnd, WM_SYSCOMMAND, SC_TASKLIST, 0);
    EXPECT_TRUE(IsWindow(hwnd));
    SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    // SC_CLOSE goes by way of WM_CLOSE, so the procedure gets its say before the window is
    // destroyed.
    EXPECT_EQ(Count(hwnd, WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(StateTest, EnableWindowTracksTheBitAndTheWidget) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    // EnableWindow returns whether the window was disabled before the call, hence false here and
    // true below.
    EXPECT_FALSE(EnableWindow(hwnd, FALSE));
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    EXPECT_FALSE(win::user::NativeInfoForTest(hwnd).Enabled);
    EXPECT_TRUE(EnableWindow(hwnd, TRUE)) << "it was disabled";
    EXPECT_TRUE(IsWindowEnabled(hwnd));
}

} // namespace

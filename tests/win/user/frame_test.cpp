/*
 * Windows are restyled, moved and sized here, and up to three views of the result are compared:
 * the outer rectangle, the client rectangle and the geometry of the native window. Where a title
 * bar's size matters, fixed frame margins are set before the window is made, so the expected
 * numbers do not depend on a real window manager. Reports from the window manager are played by
 * calling NativeGeometryChanged and NativeStateChanged directly, with the queue pumped after each.
 * Messages are read from the shared Log, cleared just before the step being tested.
 */
#include "userfixture.h"

#include "win/toolkit/nativewindow.h"

#include "win/toolkit/nativeevents.h"

#include "win/gdi/surface.h"

using namespace usertest;

namespace {

class FrameTest : public UserTest {
protected:
    // The margins belong to no window, so they would carry over into the next test. NULL takes
    // them away before the base class does its own clean-up.
    void TearDown() override {
        win::user::SetFrameMarginsForTest(nullptr);
        UserTest::TearDown();
    }
    // The clock's title-bar switch, as the program does it.
    static void SetTitle(HWND hwnd, bool on) {
        // Only the high word of the style changes. On sets WS_CAPTION and WS_THICKFRAME (0x00C4).
        // Off masks those out together with the top four bits, WS_VISIBLE among them, and leaves
        // WS_BORDER (0x0080). A visible overlapped window goes from 0x10CF to 0x008B; once shown
        // again it has 0x108B, and on brings back 0x10CF. WS_MAXIMIZE (0x0100) passes the mask, so
        // a maximized window stays so through a toggle.
        RECT r;
        GetWindowRect(hwnd, &r);
        DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        WORD high = HIWORD(style);
        high = on ? (high | 0x00C4) : ((high & 0x0F3B) | 0x0080);
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((DWORD(high) << 16) | LOWORD(style)));
        // The rectangle passed is the present one, so the call moves nothing; it is there for
        // SWP_FRAMECHANGED, which puts the new style bits into effect. ShowWindow then restores
        // the WS_VISIBLE bit that switching off cleared.
        SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_FRAMECHANGED | SWP_NOZORDER);
        ShowWindow(hwnd, SW_SHOW);
    }
};

TEST_F(FrameTest, StyleBitsTakeEffectOnlyWithFrameChanged) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_FALSE(win::user::NativeInfoForTest(hwnd).Frameless);
    LONG style = GetWindowLong(hwnd, GWL_STYLE);
    // WS_VISIBLE is cleared along with the title bits so that the two notions of visible part
    // ways: IsWindowVisible goes by the style bit, while the native window stays on the screen.
    SetWindowLong(
        hwnd, GWL_STYLE,
        static_cast<LONG>((DWORD(style) & ~(WS_CAPTION | WS_THICKFRAME | WS_VISIBLE)) | WS_BORDER));
    EXPECT_FALSE(win::user::NativeInfoForTest(hwnd).Frameless) << "only the bits changed";
    EXPECT_TRUE(win::user::NativeInfoForTest(hwnd).Visible) << "clearing WS_VISIBLE does not unmap";
    EXPECT_FALSE(IsWindowVisible(hwnd));
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    auto info = win::user::NativeInfoForTest(hwnd);
    EXPECT_TRUE(info.Frameless);
    EXPECT_TRUE(info.Visible) << "decorations switched in place";
    // ShowWindow returns whether the window was visible before the call, hence FALSE here although
    // the native window was never taken down.
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW)) << "it was not visible by its bits";
    EXPECT_TRUE(IsWindowVisible(hwnd));
}

TEST_F(FrameTest, TheOuterRectangleStaysWhenTheTitleBarComesAndGoes) {
    RECT frame{4, 24, 4, 4};
    win::user::SetFrameMarginsForTest(&frame);
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 100, 150, 120);
    // Without a title the native window is the whole outer rectangle and the layer draws a
    // one-pixel border inside it: 150 - 2 = 148 by 120 - 2 = 118. With a title the margins lie
    // outside the native window: 200 + 4 = 204, 100 + 24 = 124, 350 - 4 = 346, 220 - 4 = 216,
    // which leaves a client of 142 by 92.
    struct Step {
        bool Title;
        RECT Client;
        RECT Native; // screen
    } steps[] = {
        {false, {0, 0, 148, 118}, {200, 100, 350, 220}},
        {true, {0, 0, 142, 92}, {204, 124, 346, 216}},
        {false, {0, 0, 148, 118}, {200, 100, 350, 220}},
    };
    for (const Step& s : steps) {
        SetTitle(hwnd, s.Title);
        win::user::PumpMessagesForTest();
        RECT outer, client;
        GetWindowRect(hwnd, &outer);
        GetClientRect(hwnd, &client);
        EXPECT_EQ(outer, (RECT{200, 100, 350, 220})) << s.Title;
        EXPECT_EQ(client, s.Client) << s.Title;
        auto info = win::user::NativeInfoForTest(hwnd);
        EXPECT_EQ(info.Geometry, s.Native) << s.Title;
        EXPECT_EQ(info.Frameless, !s.Title);
    }
}

// While the window manager reframes a window whose title bar came back,
// the client turns up where it was before or where the new frame puts it:
// the layer keeps the outer rectangle. Anything else is the user's or the
// window manager's move or size, and the window learns of it.
TEST_F(FrameTest, AReframeIsUndoneButAMoveOrSizeRightAfterItIsKept) {
    RECT frame{4, 24, 4, 4};
    win::user::SetFrameMarginsForTest(&frame);
    const RECT kept{200, 100, 350, 220};
    // The first three reports mix the old and new origin (200,100 or 204,124) with the old and new
    // size (150 by 120 or 142 by 92), and are taken as leftovers of the reframe. The others match
    // no such mix, so the margins are added around them: a client at 400,300 gives an outer corner
    // of 400 - 4 = 396 and 300 - 24 = 276.
    struct Case {
        const char* What;
        RECT Reported; // client, screen coordinates
        RECT Outer;    // the window's outer rectangle afterwards
        bool Told;     // WM_MOVE or WM_SIZE reached the window
    } cases[] = {
        {"client left where it was untitled", {200, 100, 350, 220}, kept, false},
        {"new frame placed, old size kept", {204, 124, 354, 244}, kept, false},
        {"client at the frame's corner", {200, 100, 342, 192}, kept, false},
        {"moved by the user", {400, 300, 542, 392}, {396, 276, 546, 396}, true},
        {"sized by the user", {204, 124, 404, 274}, {200, 100, 408, 278}, true},
        {"moved and sized by the window manager", {10, 30, 110, 90}, {6, 6, 114, 94}, true},
    };
    for (const Case& c : cases) {
        // Each case gets a new window with its title taken off and put back, so that the report
        // arrives right after a reframe and no earlier case has used that moment up.
        HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 100, 150, 120);
        SetTitle(hwnd, false);
        win::user::PumpMessagesForTest();
        SetTitle(hwnd, true);
        win::user::PumpMessagesForTest();
        // The toggles send messages of their own; clearing the log here leaves only what the
        // report causes.
        Log().clear();
        win::user::NativeGeometryChanged(hwnd, c.Reported.left, c.Reported.top,
                                         c.Reported.right - c.Reported.left,
                                         c.Reported.bottom - c.Reported.top, frame,
                                         win::user::NativeStateChange::Normal);
        win::user::PumpMessagesForTest();
        RECT outer;
        GetWindowRect(hwnd, &outer);
        EXPECT_EQ(outer, c.Outer) << c.What;
        bool told = false;
        for (const Seen& s : Log())
            told = told || s.Message == WM_MOVE || s.Message == WM_SIZE;
        EXPECT_EQ(told, c.Told) << c.What;
        if (!c.Told) {
            EXPECT_EQ(win::user::NativeInfoForTest(hwnd).Geometry, (RECT{204, 124, 346, 216}))
                << c.What << ": put back inside the frame";
        }
        DestroyWindow(hwnd);
    }
}

// A window manager may resize a window to fill the screen a moment before
// it says it maximized it, and on a restore puts back the client rectangle
// it kept from before, framed by whatever frame the window has by then. A
// title toggled while maximized makes that rectangle off by the frame: the
// window goes back to its own outer rectangle all the same.
TEST_F(FrameTest, ARestoreAfterATitleToggleWhileMaximizedKeepsTheRectangleFromBefore) {
    RECT frame{4, 24, 4, 4};
    win::user::SetFrameMarginsForTest(&frame);
    const RECT kept{200, 100, 350, 220};
    struct Case {
        bool TitleBefore;
        RECT WindowManagerClient; // what it puts back: the client from before
    } cases[] = {
        {false, {200, 100, 350, 220}},
        {true, {204, 124, 346, 216}},
    };
    auto report = [](HWND hwnd, const RECT& client, const RECT& margins) {
        win::user::NativeGeometryChanged(hwnd, client.left, client.top, client.right - client.left,
                                         client.bottom - client.top, margins,
                                         win::user::NativeStateChange::Normal);
        win::user::PumpMessagesForTest();
    };
    for (const Case& c : cases) {
        HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 100, 150, 120);
        SetTitle(hwnd, c.TitleBefore);
        win::user::PumpMessagesForTest();
        // These are the margins in force at the first report: with a title the filled client is
        // {4, 24, 636, 476}, without one {0, 0, 640, 480}. Both describe an outer rectangle of 640
        // by 480.
        const RECT before = c.TitleBefore ? frame : RECT{};
        // Filled to the screen first, maximized next.
        report(hwnd, RECT{before.left, before.top, 640 - before.right, 480 - before.bottom}, before);
        // The maximize notice comes after the size that belongs to it, so by now the window has
        // already been told of the full-screen rectangle. The one to return to must be the one
        // from before that report.
        win::user::NativeStateChanged(hwnd, win::user::NativeStateChange::Maximized);
        win::user::PumpMessagesForTest();
        ASSERT_TRUE(IsZoomed(hwnd)) << c.TitleBefore;
        SetTitle(hwnd, !c.TitleBefore);
        win::user::PumpMessagesForTest();
        ShowWindow(hwnd, SW_RESTORE);
        win::user::PumpMessagesForTest();
        const RECT now = c.TitleBefore ? RECT{} : frame;
        // The client put back belongs to the old frame, but the margins are those of now. Taken at
        // its word, the first case would give an outer rectangle of {196, 76, 354, 224}, grown by
        // a title bar on every restore; the expected result is still 200,100 to 350,220.
        report(hwnd, c.WindowManagerClient, now);
        RECT outer;
        GetWindowRect(hwnd, &outer);
        EXPECT_EQ(outer, kept) << "title before: " << c.TitleBefore;
        EXPECT_EQ(win::user::NativeInfoForTest(hwnd).Geometry,
                  (RECT{kept.left + now.left, kept.top + now.top, kept.right - now.right,
                        kept.bottom - now.bottom}))
            << "title before: " << c.TitleBefore << ": put back where its frame of now has it";
        DestroyWindow(hwnd);
    }
}

TEST_F(FrameTest, MinimumTrackingSizeLimitsTheNativeWindow) {
    RECT frame{4, 24, 4, 4};
    win::user::SetFrameMarginsForTest(&frame);
    // The hook is set before the window is made because the limit is read back straight after
    // creation, with no resize in between to ask for it again.
    OnMessage() = [](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_GETMINMAXINFO)
            reinterpret_cast<MINMAXINFO*>(l)->ptMinTrackSize = POINT{50, 40};
        return m == WM_GETMINMAXINFO;
    };
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    auto info = win::user::NativeInfoForTest(hwnd);
    // The margins come off the outer minimum: 4 + 4 = 8 across and 24 + 4 = 28 down, so 42 by 12.
    // Without a title the native window is the outer one and the full 50 by 40 applies.
    EXPECT_EQ(info.MinWidth, 50 - 8) << "the limit is on the outer size";
    EXPECT_EQ(info.MinHeight, 40 - 28);
    SetTitle(hwnd, false);
    info = win::user::NativeInfoForTest(hwnd);
    EXPECT_EQ(info.MinWidth, 50);
    EXPECT_EQ(info.MinHeight, 40);
}

TEST_F(FrameTest, ADialogFrameIsTransientForItsOwner) {
    HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND dialog = Make(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE, 30, 30, 200,
                       100, "Recorder", owner);
    ASSERT_TRUE(dialog);
    auto info = win::user::NativeInfoForTest(dialog);
    EXPECT_TRUE(info.Dialog);
    EXPECT_TRUE(info.TransientParent);
    EXPECT_FALSE(info.Frameless);
    // For a popup GetParent gives the owner; the dialog is not a child and keeps screen
    // coordinates.
    EXPECT_EQ(GetParent(dialog), owner);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(dialog)) << "owned windows go with their owner";
}

TEST_F(FrameTest, MoveAndSizeReportTheClientArea) {
    HWND hwnd = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 100, 100);
    Log().clear();
    MoveWindow(hwnd, 40, 50, 60, 70, TRUE);
    // -1 stands for a message that never came, so a missing WM_MOVE or WM_SIZE fails the
    // comparisons below. If several came, the last one counts.
    LPARAM moved = -1, sized = -1;
    for (const Seen& s : Log()) {
        if (s.Message == WM_MOVE)
            moved = s.LParam;
        if (s.Message == WM_SIZE)
            sized = s.LParam;
    }
    EXPECT_EQ(moved, MAKELPARAM(41, 51)) << "client origin, inside the layer's border";
    EXPECT_EQ(sized, MAKELPARAM(58, 68));
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r, (RECT{40, 50, 100, 120}));
}

TEST_F(FrameTest, ChildRectanglesAreInScreenCoordinates) {
    HWND parent = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, 100, 200, 300, 300);
    // The child's 10,20 counts from the parent's client area, which starts one pixel inside its
    // border at 101,201: hence 111,221 on the screen. The parent's widget includes that border, so
    // inside the widget the child sits at 11,21.
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, "Recorder", parent, 5);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r, (RECT{111, 221, 141, 261}));
    GetClientRect(child, &r);
    EXPECT_EQ(r, (RECT{0, 0, 30, 40}));
    EXPECT_EQ(win::user::NativeInfoForTest(child).Geometry, (RECT{11, 21, 41, 61}))
        << "in the parent's widget";
}

// A size no screen can show (a control of a broken dialog template, a
// program's mistake) is the window's size all the same, but its retained
// image stops at the desktop's size instead of taking gigabytes.
TEST_F(FrameTest, AHugeWindowKeepsItsSizeAndAnImageNoLargerThanTheDesktop) {
    const RECT desk = win::toolkit::VirtualDesktop();
    const int deskW = desk.right - desk.left, deskH = desk.bottom - desk.top;
    // The two windows become huge in different ways, the child at creation and the parent by a
    // later resize, so that the limit on the image is checked on both paths.
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
    ASSERT_NE(parent, nullptr);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 5, 5, 30000, 20000, "Recorder", parent, 3);
    ASSERT_NE(child, nullptr);
    SetWindowPos(parent, nullptr, 0, 0, 40000, 30000, SWP_NOMOVE | SWP_NOZORDER);
    win::user::PumpMessagesForTest();
    for (HWND hwnd : {child, parent}) {
        RECT client;
        GetClientRect(hwnd, &client);
        EXPECT_GE(client.right, 30000);
        EXPECT_GE(client.bottom, 20000);
        const win::gdi::Surface* image = win::user::ImageOf(hwnd);
        ASSERT_NE(image, nullptr);
        EXPECT_LE(image->Width(), deskW);
        EXPECT_LE(image->Height(), deskH);
        EXPECT_GT(image->Width(), 0);
    }
    // Drawing still works where the image is, and is clipped past it.
    HDC dc = GetDC(child);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{0, 0, 30000, 20000};
    FillRect(dc, &all, red);
    DeleteObject(red);
    ReleaseDC(child, dc);
    // A COLORREF keeps red in its low byte, the image in its high one: RGB(255, 0, 0) is 0x0000FF
    // as a COLORREF but reads back as 0xFF0000. The mask drops the top byte.
    EXPECT_EQ(win::user::ImagePixelForTest(child, 10, 10) & 0xFFFFFF, 0xFF0000u);
}

} // namespace

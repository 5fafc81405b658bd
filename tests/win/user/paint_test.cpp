/*
 * Checks how a window tracks what needs painting and how drawing reaches its image and the screen.
 * Shown hands a test a window whose first messages are done, with the pushed rectangles and the
 * log emptied, so that what turns up later comes from the test's own calls. The tests then
 * invalidate, draw or resize, and compare the update rectangle, the image's pixels, the pushed
 * rectangles or the logged messages.
 */
#include "userfixture.h"

using namespace usertest;

namespace {

class PaintTest : public UserTest {
protected:
    // The pump has to come before the two clearing calls, since the messages it handles can
    // themselves push rectangles and fill the log.
    HWND Shown(DWORD style = WS_OVERLAPPEDWINDOW, const char* cls = "Recorder") {
        HWND hwnd = Make(style | WS_VISIBLE, 10, 20, 100, 80, cls);
        win::user::PumpMessagesForTest();
        win::user::TakePushedRectsForTest();
        Log().clear();
        return hwnd;
    }
};

TEST_F(PaintTest, UpdateRegionIsTheBoundingRectangleOfWhatWasInvalidated) {
    HWND hwnd = Shown(WS_POPUP);
    RECT r;
    EXPECT_FALSE(GetUpdateRect(hwnd, &r, FALSE));
    // The steps run on one window and each starts from the region the last one left, so their
    // order matters. The second joins 10,10,20,20 with 30,5,40,15 into 10,5,40,20. Validating
    // takes effect only where the rest is still a rectangle.
    struct Step {
        bool Invalidate;
        RECT Rect;
        RECT Expected;
    } steps[] = {
        {true, {10, 10, 20, 20}, {10, 10, 20, 20}},
        {true, {30, 5, 40, 15}, {10, 5, 40, 20}},
        {true, {90, 70, 200, 200}, {10, 5, 100, 80}}, // clipped to the client area
        {false, {0, 0, 100, 30}, {10, 30, 100, 80}},  // a full-width band comes off the top
        {false, {50, 0, 100, 80}, {10, 30, 50, 80}},  // a full-height band off the right
        {false, {20, 40, 30, 50}, {10, 30, 50, 80}},  // a hole cannot be kept: no change
        {false, {0, 0, 100, 80}, {0, 0, 0, 0}},
    };
    for (const Step& s : steps) {
        if (s.Invalidate)
            InvalidateRect(hwnd, &s.Rect, FALSE);
        else
            ValidateRect(hwnd, &s.Rect);
        GetUpdateRect(hwnd, &r, FALSE);
        EXPECT_EQ(r, s.Expected) << s.Rect;
    }
}

TEST_F(PaintTest, BeginPaintErasesWhenAskedAndValidates) {
    HWND hwnd = Shown(WS_POPUP);
    PAINTSTRUCT ps;
    RECT part{5, 6, 25, 16};
    InvalidateRect(hwnd, &part, TRUE);
    // The erase was asked for with TRUE above, so WM_ERASEBKGND is sent from within this call and
    // is already in the log when it returns.
    HDC dc = BeginPaint(hwnd, &ps);
    ASSERT_TRUE(dc);
    EXPECT_EQ(ps.rcPaint, part);
    EXPECT_EQ(Count(hwnd, WM_ERASEBKGND), 1);
    EXPECT_FALSE(ps.fErase) << "the default erased with the class brush";
    // The region is empty here already, before EndPaint.
    EXPECT_FALSE(GetUpdateRect(hwnd, nullptr, FALSE));
    // The context is clipped to the update rectangle.
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // Deliberately the whole client area, larger than the update rectangle, so that the clipping
    // has something to cut off.
    RECT all{0, 0, 100, 80};
    FillRect(dc, &all, black);
    EndPaint(hwnd, &ps);
    EXPECT_EQ(win::user::ImagePixelForTest(hwnd, 5, 6), 0u);
    // Right and bottom edges are exclusive: 24,15 is the last pixel inside 5,6,25,16, and 25,15
    // the first beyond it.
    EXPECT_EQ(win::user::ImagePixelForTest(hwnd, 24, 15), 0u);
    EXPECT_EQ(win::user::ImagePixelForTest(hwnd, 25, 15), 0xFFFFFFu);
    EXPECT_EQ(win::user::ImagePixelForTest(hwnd, 4, 6), 0xFFFFFFu);

    InvalidateRect(hwnd, nullptr, FALSE);
    Log().clear();
    BeginPaint(hwnd, &ps);
    EndPaint(hwnd, &ps);
    EXPECT_EQ(Count(hwnd, WM_ERASEBKGND), 0) << "no erase asked for";
}

TEST_F(PaintTest, ReleaseDCPushesOnlyTheTouchedRectangle) {
    HWND hwnd = Shown();
    HDC dc = GetDC(hwnd);
    RECT cell{40, 30, 52, 41};
    FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Drawing changes the window's image, and the release is what pushes the touched part.
    ReleaseDC(hwnd, dc);
    auto pushed = win::user::TakePushedRectsForTest();
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].Hwnd, hwnd);
    EXPECT_EQ(pushed[0].Rect, cell);
    EXPECT_FALSE(pushed[0].Icon);

    dc = GetDC(hwnd);
    ReleaseDC(hwnd, dc);
    EXPECT_TRUE(win::user::TakePushedRectsForTest().empty()) << "nothing drawn, nothing pushed";
    EXPECT_EQ(ReleaseDC(hwnd, dc), 0) << "released twice";
}

TEST_F(PaintTest, ABorderWithoutCaptionIsDrawnByTheLayer) {
    HWND hwnd = Shown(WS_POPUP | WS_BORDER);
    RECT client, outer;
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &outer);
    // The border takes a pixel on each side of 100 by 80, which leaves 98 by 78. The outer
    // rectangle is in screen coordinates and keeps the full size.
    EXPECT_EQ(client, (RECT{0, 0, 98, 78}));
    EXPECT_EQ(outer, (RECT{10, 20, 110, 100}));
    // A wParam of 1 asks for the whole frame to be drawn.
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
    // Image pixels are counted from the window's outer corner, so 0,0 is border and 1,1 is the
    // first client pixel.
    EXPECT_EQ(win::user::ImagePixelForTest(hwnd, 0, 0), 0u);
    EXPECT_EQ(win::user::ImagePixelForTest(hwnd, 99, 79), 0u);
    EXPECT_EQ(win::user::ImagePixelForTest(hwnd, 1, 1), 0xFFFFFFu);

    // The client area starts inside the border.
    HDC dc = GetDC(hwnd);
    RECT dot{0, 0, 1, 1};
    FillRect(dc, &dot, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    ReleaseDC(hwnd, dc);
    EXPECT_EQ(win::user::ImagePixelForTest(hwnd, 1, 1), 0x808080u);
    // Pushed rectangles count from the outer corner as well: the client's 0,0,1,1 arrives as
    // 1,1,2,2. The last one is taken because drawing the frame may have pushed others before it.
    EXPECT_EQ(win::user::TakePushedRectsForTest().back().Rect, (RECT{1, 1, 2, 2}));
}

TEST_F(PaintTest, ResizeInvalidatesTheWholeWindowOnlyForRedrawClasses) {
    struct Case {
        const char* Class;
        RECT Expected;
    } cases[] = {
        {"Recorder", {0, 0, 120, 90}},
        {"RecorderPlain", {0, 0, 120, 90}}, // what the resize uncovered: right and bottom bands
    };
    for (const Case& c : cases) {
        HWND hwnd = Shown(WS_POPUP, c.Class);
        // Growing from 100 by 80 uncovers a band 20 wide on the right and one 10 high at the
        // bottom. Their bounding rectangle is the whole window, so both classes expect the same
        // here.
        SetWindowPos(hwnd, nullptr, 0, 0, 120, 90, SWP_NOMOVE | SWP_NOZORDER);
        RECT r;
        GetUpdateRect(hwnd, &r, FALSE);
        EXPECT_EQ(r, c.Expected) << c.Class;
        ASSERT_FALSE(Log().empty());
        // The last WM_SIZE in the log decides. It must carry the new client size and a wParam of
        // 0, neither minimized nor maximized.
        bool sized = false;
        for (const Seen& s : Log())
            if (s.Hwnd == hwnd && s.Message == WM_SIZE)
                sized = s.LParam == MAKELPARAM(120, 90) && s.WParam == 0;
        EXPECT_TRUE(sized) << c.Class;
        // Shrinking uncovers nothing: only the redraw class repaints.
        ValidateRect(hwnd, nullptr);
        SetWindowPos(hwnd, nullptr, 0, 0, 60, 50, SWP_NOMOVE | SWP_NOZORDER);
        // The return value tells whether anything is left to paint, which after shrinking holds
        // for "Recorder" alone.
        EXPECT_EQ(GetUpdateRect(hwnd, &r, FALSE), std::string(c.Class) == "Recorder") << c.Class;
    }
}

TEST_F(PaintTest, UpdateWindowPaintsNowWhenNeeded) {
    HWND hwnd = Shown();
    // Nothing is invalid yet, so no WM_PAINT comes. After the invalidation below, the second call
    // has the message in the log without any pumping.
    UpdateWindow(hwnd);
    EXPECT_EQ(Count(hwnd, WM_PAINT), 0);
    InvalidateRect(hwnd, nullptr, FALSE);
    UpdateWindow(hwnd);
    EXPECT_EQ(Count(hwnd, WM_PAINT), 1);
}

TEST_F(PaintTest, SystemColours) {
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    // Both calls must return the same handle: the brush is shared and not made anew for each
    // caller.
    EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), GetSysColorBrush(COLOR_WINDOW));
}

} // namespace

/*
 * Drives a real clock window with paint, tick and icon messages and checks what each leaves
 * behind: the pixels, the pending update region, ChangedChars and IconTitleWindow. Most tests
 * first flood the face with Marker, a colour none of the clock's colours equals, so a surviving
 * Marker pixel proves that nothing drew there. Tests that cover both faces run the same steps for
 * types 1 and 2, with a fresh window for each.
 */
#include <gtest/gtest.h>

#include "facewindow.h"
#include "model/programinstance.h"

namespace facetest {
namespace {

class PaintClock : public FaceTest {
protected:
    static int Count(const TImage& img, COLORREF color) {
        int n = 0;
        for (COLORREF c : img.Px)
            n += c == color;
        return n;
    }
    // Passing FALSE only queries the region, so asking doesn't itself erase or validate anything.
    bool UpdatePending() {
        RECT r;
        return GetUpdateRect(Hwnd(), &r, FALSE) != FALSE;
    }
    // Another top-level window of this instance, like the caption the
    // window system puts under an icon.
    HWND Decoy() {
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = ProgramInstance();
        wc.lpszClassName = "FaceTestCaption";
        // Repeated calls register the same name again; that fails and the result is ignored, since
        // the first registration still serves CreateWindow.
        RegisterClass(&wc);
        return CreateWindow("FaceTestCaption", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                            ProgramInstance(), nullptr);
    }
    // A failed assertion here returns only from this helper, so the calling test goes on.
    void Minimize() {
        ShowWindow(Hwnd(), SW_MINIMIZE);
        ASSERT_TRUE(IsIconic(Hwnd()));
        // A handle left here would stop the next paint from searching for a caption.
        IconTitleWindow = nullptr; // whatever the move response found
    }
};

TEST_F(PaintClock, AnUnknownFaceDrawsNothingYetValidates) {
    // The values just below and just above the two known faces, 1 and 2.
    for (BYTE type : {BYTE(0), BYTE(3)}) {
        ClockSettings.FaceType = type;
        ASSERT_TRUE(Open(100, 60));
        FillClient(Marker);
        for (UINT message : {WM_PAINT, WM_CLOCKTICK}) {
            // Without a pending region, the check after the message would pass even if the handler
            // validated nothing.
            InvalidateRect(Hwnd(), nullptr, TRUE);
            SendMessage(Hwnd(), message, 0, 0);
            EXPECT_FALSE(UpdatePending()) << "face " << int(type) << ", message " << message;
        }
        const TImage img = Client();
        EXPECT_EQ(Count(img, Marker), img.W * img.H) << "face " << int(type);
        // Open builds the new window object before its assignment drops the old one, so the old
        // one goes first here.
        Window.reset();
    }
}

TEST_F(PaintClock, PaintRedrawsTheWholeFaceAndForgetsTheTick) {
    for (BYTE type : {BYTE(1), BYTE(2)}) {
        ClockSettings.FaceType = type;
        ASSERT_TRUE(Open(100, 60));
        PaintAt(At(10, 15, 59));
        FillClient(Marker);
        // Plants a leftover partial count; the paint must cover everything regardless and put back
        // -1.
        Window->ChangedChars = 4;
        InvalidateRect(Hwnd(), nullptr, TRUE);
        SendMessage(Hwnd(), WM_PAINT, 0, 0);
        EXPECT_EQ(Count(Client(), Marker), 0) << "face " << int(type);
        EXPECT_EQ(Window->ChangedChars, -1);
        EXPECT_FALSE(UpdatePending());
        Window.reset();
    }
}

TEST_F(PaintClock, TickValidatesWhatTheTickInvalidated) {
    ASSERT_TRUE(Open(100, 60));
    PaintAt(At(10, 15, 58));
    TickTo(At(10, 15, 59), 1); // invalidates, then sends the tick's message
    EXPECT_FALSE(UpdatePending());
}

// While minimized every paint is whole, inside the icon, on the window's
// own context.
TEST_F(PaintClock, MinimizedEveryTickRepaintsTheWholeIcon) {
    for (BYTE type : {BYTE(1), BYTE(2)}) {
        ClockSettings.FaceType = type;
        ASSERT_TRUE(Open(100, 60));
        Minimize();
        PaintAt(At(10, 15, 58));
        FillClient(Marker);
        // Reading the list empties it, so the check after the tick sees only what the tick pushed.
        Pushed(true);
        TickTo(At(10, 15, 59), 1);
        EXPECT_FALSE(Pushed(true).empty()) << "the desktop gets the new icon";
        const TImage ticked = Client();
        EXPECT_EQ(Count(ticked, Marker), 0) << "face " << int(type);
        EXPECT_EQ(Window->ChangedChars, -1);
        EXPECT_FALSE(UpdatePending());
        // A full paint at the same time is the reference for the picture the tick left.
        PaintAt(At(10, 15, 59));
        EXPECT_TRUE(Client() == ticked) << "face " << int(type);
        Window.reset();
    }
}

// The window system's own request to paint the icon: the whole icon again.
TEST_F(PaintClock, PaintIconRedrawsTheWholeIcon) {
    for (BYTE type : {BYTE(1), BYTE(2)}) {
        ClockSettings.FaceType = type;
        ASSERT_TRUE(Open(100, 60));
        Minimize();
        PaintAt(At(10, 15, 59));
        const TImage painted = Client();
        FillClient(Marker);
        Window->ChangedChars = 4;
        InvalidateRect(Hwnd(), nullptr, TRUE);
        SendMessage(Hwnd(), WM_PAINTICON, 0, 0);
        EXPECT_TRUE(Client() == painted) << "face " << int(type);
        EXPECT_EQ(Window->ChangedChars, -1);
        EXPECT_FALSE(UpdatePending());
        Window.reset();
    }
}

TEST_F(PaintClock, IconBackgroundIsALightGreySquare) {
    // The fixture's background is already the expected grey, so blue shows that the square ignores
    // the setting.
    ClockColors.Background = RGB(0, 0, 255);
    ASSERT_TRUE(Open(100, 100));
    Minimize();
    FillClient(Marker);
    SendMessage(Hwnd(), WM_ICONERASEBKGND, 0, 0);
    const TImage img = Client();
    // An empty image would let the loops below pass without comparing a pixel.
    ASSERT_GT(img.W, 0);
    for (int y = 0; y < img.H; ++y)
        for (int x = 0; x < img.W; ++x) {
            // The null pen leaves the square's last column and row out.
            const COLORREF expected = x < 69 && y < 69 ? RGB(0xC0, 0xC0, 0xC0) : Marker;
            ASSERT_EQ(img.At(x, y), expected) << x << ", " << y;
        }
}

TEST_F(PaintClock, FirstMinimizedPaintDestroysTheCaptionUnderTheIcon) {
    ClockSettings.FaceType = 1;
    ASSERT_TRUE(Open(100, 60));
    HWND early = Decoy();
    PaintAt(At(1, 2, 3));
    EXPECT_TRUE(IsWindow(early)) << "no search while not minimized";
    EXPECT_EQ(IconTitleWindow, nullptr);
    // It must be gone before minimizing, or the next paint would find it and the nothing-found
    // case would go untested.
    DestroyWindow(early);

    Minimize();
    PaintAt(At(1, 2, 3));
    EXPECT_EQ(IconTitleWindow, nullptr) << "nothing found is stored as 0";
    HWND caption = Decoy();
    PaintAt(At(1, 2, 3));
    EXPECT_EQ(IconTitleWindow, caption);
    EXPECT_FALSE(IsWindow(caption));

    HWND later = Decoy();
    PaintAt(At(1, 2, 4));
    // IconTitleWindow still holds the destroyed caption's handle, and a non-null value is enough
    // to prevent another search.
    EXPECT_TRUE(IsWindow(later)) << "once found, no paint searches again";
    DestroyWindow(later);
}

} // namespace
} // namespace facetest

// Windows on a screen of device pixel ratio 2: the program's pixels stay
// its own, the retained image holds the screen's device pixels, and the
// window is painted from them one for one, so slopes stay sharp.
#include "userfixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "win/gdi/surface.h"
#include "win/toolkit/hidpi.h"
#include "win/toolkit/nativeevents.h"

using usertest::UserTest;

namespace {

// Image pixels are compared as 0xRRGGBB after the top byte is masked off.
constexpr std::uint32_t White = 0xFFFFFF;

// A white client with a sloped red line, through the program's calls only.
void DrawSlope(HWND hwnd) {
    HDC dc = GetDC(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &client, white);
    DeleteObject(white);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    // The old pen is kept so that it can be selected back before the new one is deleted; GDI does
    // not delete a pen that is still selected into a device context.
    HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, 5, 40);
    LineTo(dc, 60, 10);
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(hwnd, dc);
}

// Program pixels whose device pixels are not all one colour.
int MixedBlocks(const win::gdi::Surface& s) {
    // Each program pixel is a block of k by k device pixels, compared with its top left one. At
    // scale 2, pixel 3,4 covers device pixels 6,8 to 7,9. A picture merely enlarged from program
    // pixels gives 0, and so does any picture at scale 1.
    int mixed = 0, k = s.Scale();
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x) {
            std::uint32_t first = s.DevicePixel(x * k, y * k);
            bool same = true;
            for (int j = 0; j < k; ++j)
                for (int i = 0; i < k; ++i)
                    same = same && s.DevicePixel(x * k + i, y * k + j) == first;
            mixed += same ? 0 : 1;
        }
    return mixed;
}

// The test's windows paint the slope themselves, as a program's window does.
void PaintSlopeOnPaint() {
    usertest::OnMessage() = [](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != WM_PAINT)
            return false;
        PAINTSTRUCT ps;
        // BeginPaint and EndPaint only mark the window as painted, without which WM_PAINT would
        // keep coming. The drawing follows through GetDC, so it covers the whole client area and
        // is not clipped to the part that was invalid.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        DrawSlope(hwnd);
        *result = 0;
        return true;
    };
}

// Device pixels of the painted picture that differ from the image's.
int DifferingPixels(const win::toolkit::PaintedImage& painted, const win::gdi::Surface& image) {
    // The bounds come from the painted picture but also index the image, so callers must first
    // assert that both have the same size in device pixels.
    int wrong = 0;
    for (int y = 0; y < painted.Height; ++y)
        for (int x = 0; x < painted.Width; ++x)
            wrong += painted.Pixels[std::size_t(y) * painted.Width + x] != image.DevicePixel(x, y);
    return wrong;
}

class HiDpiWindow : public UserTest {
protected:
    // The forced scale belongs to no window and would reach the next test. It is reset after the
    // base class has cleaned up; the test of an ordinary screen forces none and counts on this.
    void TearDown() override {
        UserTest::TearDown();
        win::toolkit::SetDeviceScaleForTest(0);
    }
};

TEST_F(HiDpiWindow, KeepsItsSizesInProgramPixelsAndItsImageInDevicePixels) {
    // The scale is set before the window is made, so the image has it from the start and no change
    // of screen is involved.
    win::toolkit::SetDeviceScaleForTest(2);
    HWND hwnd = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, 10, 20, 100, 80);
    ASSERT_NE(hwnd, nullptr);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 98); // the layer's one-pixel border on each side
    EXPECT_EQ(client.bottom, 78);
    const win::gdi::Surface* image = win::user::ImageOf(hwnd);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Scale(), 2);
    // The image covers the whole window, border included: 100 wide where the client is 98, and 200
    // by 160 in device pixels.
    EXPECT_EQ(image->Width(), 100);
    EXPECT_EQ(image->DeviceWidth(), 200);
    EXPECT_EQ(image->DeviceHeight(), 160);

    DrawSlope(hwnd);
    EXPECT_GT(MixedBlocks(*image), 0) << "the slope was drawn in blocks";
    // Program-pixel reads still see the program's picture: the line's start.
    EXPECT_EQ(win::user::ImagePixelForTest(hwnd, 1 + 5, 1 + 40) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(win::user::ImagePixelForTest(hwnd, 1 + 80, 1 + 60) & 0xFFFFFF, White);
    // What reached the screen is told in program pixels.
    auto pushed = win::user::TakePushedRectsForTest();
    ASSERT_FALSE(pushed.empty());
    // In device pixels the rectangle could reach 200 by 160, so these limits would catch a push
    // reported in the wrong unit.
    EXPECT_LE(pushed.back().Rect.right, 100);
    EXPECT_LE(pushed.back().Rect.bottom, 80);
}

TEST_F(HiDpiWindow, AResizedWindowKeepsItsScale) {
    win::toolkit::SetDeviceScaleForTest(2);
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, 10, 20, 60, 50);
    ASSERT_NE(hwnd, nullptr);
    SetWindowPos(hwnd, nullptr, 0, 0, 90, 70, SWP_NOMOVE | SWP_NOZORDER);
    win::user::PumpMessagesForTest();
    const win::gdi::Surface* image = win::user::ImageOf(hwnd);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 90);
    EXPECT_EQ(image->Scale(), 2);
    EXPECT_EQ(image->DeviceWidth(), 180);
    EXPECT_EQ(image->DeviceHeight(), 140);
}

TEST_F(HiDpiWindow, AnOrdinaryScreenKeepsOneDevicePixelAPixel) {
    // A scale factor in the environment multiplies the screen's ratio, and the expected 1 would no
    // longer hold.
    if (std::getenv("QT_SCALE_FACTOR"))
        GTEST_SKIP() << "this run has a scale factor of its own";
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, 10, 20, 60, 50);
    ASSERT_NE(hwnd, nullptr);
    const win::gdi::Surface* image = win::user::ImageOf(hwnd);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Scale(), 1);
    EXPECT_EQ(image->DeviceWidth(), 60);
}

TEST_F(HiDpiWindow, MovedToAScreenOfAnotherRatioItIsPaintedAgainAtThatRatio) {
    if (std::getenv("QT_SCALE_FACTOR"))
        GTEST_SKIP() << "this run has a scale factor of its own";
    PaintSlopeOnPaint();
    // The picture a window made on a screen of ratio 2 paints.
    win::toolkit::SetDeviceScaleForTest(2);
    HWND there = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, 10, 20, 70, 50);
    ASSERT_NE(there, nullptr);
    win::user::PumpMessagesForTest();
    // Held by value, since the window that owns the image is destroyed before the comparison.
    const win::gdi::Surface want = *win::user::ImageOf(there);
    ASSERT_EQ(want.Scale(), 2);
    DestroyWindow(there);

    win::toolkit::SetDeviceScaleForTest(1);
    // Same size, style and paint code as the window before, so that after the change of ratio the
    // two pictures can be compared pixel for pixel.
    HWND hwnd = Make(WS_POPUP | WS_BORDER | WS_VISIBLE, 10, 20, 70, 50);
    ASSERT_NE(hwnd, nullptr);
    win::user::PumpMessagesForTest();
    ASSERT_EQ(win::user::ImageOf(hwnd)->Scale(), 1);

    // Another screen of the same ratio: nothing to do.
    const int paints = usertest::Count(hwnd, WM_PAINT);
    win::user::NativeScreenChanged(hwnd);
    win::user::PumpMessagesForTest();
    EXPECT_EQ(usertest::Count(hwnd, WM_PAINT), paints);

    win::toolkit::SetDeviceScaleForTest(2);
    win::user::NativeScreenChanged(hwnd);
    win::user::PumpMessagesForTest();
    EXPECT_GT(usertest::Count(hwnd, WM_PAINT), paints);
    const win::gdi::Surface* image = win::user::ImageOf(hwnd);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Scale(), 2);
    EXPECT_EQ(image->Width(), 70);
    // These stop the test on a mismatch because the loop below reads both images with the bounds
    // of one.
    ASSERT_EQ(image->DeviceWidth(), want.DeviceWidth());
    ASSERT_EQ(image->DeviceHeight(), want.DeviceHeight());
    int wrong = 0;
    for (int y = 0; y < want.DeviceHeight(); ++y)
        for (int x = 0; x < want.DeviceWidth(); ++x)
            wrong += image->DevicePixel(x, y) != want.DevicePixel(x, y);
    EXPECT_EQ(wrong, 0) << "not painted again at the new ratio, frame included";
}

bool UnderScaleFactorTwo() {
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    // The text must be exactly "2", which is what the rerun sets. That is how the new process
    // knows to run the real test instead of starting yet another one.
    return factor && std::string(factor) == "2";
}

// Runs this test once more in a process of its own whose toolkit starts
// with `name` set to `value`; its exit status.
int RerunWith(const char* test, const char* name, const std::string& value) {
    // The child changes only its own environment and then replaces itself with this same binary,
    // so the toolkit starts afresh. `name` is set after the platform, which lets a caller override
    // "offscreen" with a platform string of its own. If the exec fails, _exit leaves with 127
    // without running the parent's exit handlers.
    pid_t child = fork();
    if (child == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv(name, value.c_str(), 1);
        std::string filter = std::string("--gtest_filter=") + test;
        execl("/proc/self/exe", "hidpi", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    // A failed fork, a failed wait and a child killed by a signal all give -1, so a crash in the
    // rerun cannot be taken for the 0 of a passing run.
    if (child < 0 || waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// With QT_SCALE_FACTOR=2, the way a user asks for it.
int RerunUnderScaleFactorTwo(const char* test) {
    return RerunWith(test, "QT_SCALE_FACTOR", "2");
}

TEST_F(HiDpiWindow, UnderScaleFactorTwoTheScreenIsPaintedFromTheDevicePixels) {
    if (!UnderScaleFactorTwo()) {
        // The toolkit takes its scale factor from the environment at startup, so setting it in
        // this process would come too late. The filter must be the full name of this very test.
        EXPECT_EQ(RerunUnderScaleFactorTwo(
                      "HiDpiWindow.UnderScaleFactorTwoTheScreenIsPaintedFromTheDevicePixels"),
                  0);
        return;
    }
    ASSERT_DOUBLE_EQ(win::toolkit::ScreenRatioForTest(), 2.0);
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, 10, 20, 70, 50);
    ASSERT_NE(hwnd, nullptr);
    win::user::PumpMessagesForTest();
    const win::gdi::Surface* image = win::user::ImageOf(hwnd);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Scale(), 2) << "the screen's ratio did not reach the image";
    EXPECT_EQ(image->Width(), 70);
    DrawSlope(hwnd);
    ASSERT_GT(MixedBlocks(*image), 0);

    win::toolkit::PaintedImage painted = win::toolkit::PaintedImageForTest(hwnd);
    EXPECT_DOUBLE_EQ(painted.Ratio, 2.0);
    // The sizes are asserted first because DifferingPixels relies on them.
    ASSERT_EQ(painted.Width, image->DeviceWidth());
    ASSERT_EQ(painted.Height, image->DeviceHeight());
    // Not scaled up, not smoothed: the very device pixels GDI drew.
    EXPECT_EQ(DifferingPixels(painted, *image), 0);
}

// Two screens side by side, the right one of ratio 2, as the offscreen
// platform's configuration file describes them.
const char* const TwoScreensVariable = "TICKWELL_TEST_TWO_SCREENS";

TEST_F(HiDpiWindow, MovedOntoAScreenOfRatioTwoItShowsItsDevicePixelsThere) {
    // The variable marks the rerun: without it the test writes the screen file and starts itself
    // again, with it the test goes straight to the windows.
    if (!std::getenv(TwoScreensVariable)) {
        // mkdtemp writes the final name over the X's, so this has to be a writable array.
        char dir[] = "/tmp/tickwell-screens-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        const std::string config = std::string(dir) + "/screens.json";
        FILE* f = std::fopen(config.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(
            "{\"screens\": ["
            "{\"name\": \"L\", \"x\": 0, \"y\": 0, \"width\": 800, \"height\": 600, \"dpr\": 1},"
            "{\"name\": \"R\", \"x\": 800, \"y\": 0, \"width\": 800, \"height\": 600, \"dpr\": "
            "2}]}",
            f);
        // Closing flushes the text to disk before the new process opens the file.
        std::fclose(f);
        // Set before the rerun so that the child inherits it, and taken away afterwards so that a
        // repeat of this test here again starts a process of its own.
        setenv(TwoScreensVariable, "1", 1);
        const int status =
            RerunWith("HiDpiWindow.MovedOntoAScreenOfRatioTwoItShowsItsDevicePixelsThere",
                      "QT_QPA_PLATFORM", "offscreen:configfile=" + config);
        unsetenv(TwoScreensVariable);
        // The file goes first, since rmdir removes only an empty directory.
        std::remove(config.c_str());
        rmdir(dir);
        EXPECT_EQ(status, 0);
        return;
    }
    PaintSlopeOnPaint();
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, 10, 20, 70, 50);
    ASSERT_NE(hwnd, nullptr);
    win::user::PumpMessagesForTest();
    ASSERT_EQ(win::user::ImageOf(hwnd)->Scale(), 1) << "not started on the left screen";

    // The right screen starts at x = 800, so 900 puts the window wholly on it. SWP_NOSIZE makes
    // the zero width and height count for nothing.
    SetWindowPos(hwnd, nullptr, 900, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    win::user::PumpMessagesForTest();
    win::user::PumpMessagesForTest();
    const win::gdi::Surface* image = win::user::ImageOf(hwnd);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Scale(), 2) << "the new screen's ratio did not reach the image";
    // A picture carried over and enlarged would have the right scale but no mixed blocks, so this
    // shows that WM_PAINT drew the slope again at ratio 2.
    EXPECT_GT(MixedBlocks(*image), 0) << "not painted again at the new ratio";
    win::toolkit::PaintedImage painted = win::toolkit::PaintedImageForTest(hwnd);
    EXPECT_DOUBLE_EQ(painted.Ratio, 2.0);
    ASSERT_EQ(painted.Width, image->DeviceWidth());
    ASSERT_EQ(painted.Height, image->DeviceHeight());
    EXPECT_EQ(DifferingPixels(painted, *image), 0);
}

} // namespace

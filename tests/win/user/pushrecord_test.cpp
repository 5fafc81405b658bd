#include "userfixture.h"

using namespace usertest;

namespace {

// The record of pushes is the tests' own: the running clock, which never
// takes it, must not keep one (it grew by a push a tick once).
TEST_F(UserTest, PushesAreRecordedOnlyWhileATestAsks) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 100, 80, "Recorder");
    win::user::PumpMessagesForTest();
    const struct {
        bool Recording;
        std::size_t Pushes;
    } cases[] = {{false, 0}, {true, 1}, {false, 0}};
    bool black = false;
    for (const auto& c : cases) {
        black = !black; // each time a change, so each time a push
        SCOPED_TRACE(c.Recording ? "recording" : "not recording");
        win::user::RecordPushesForTest(c.Recording);
        win::user::TakePushedRectsForTest();
        HDC dc = GetDC(hwnd);
        RECT cell{40, 30, 52, 41};
        FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(black ? BLACK_BRUSH : WHITE_BRUSH)));
        ReleaseDC(hwnd, dc);
        EXPECT_EQ(win::user::TakePushedRectsForTest().size(), c.Pushes);
    }
    win::user::RecordPushesForTest(true); // as the test main left it
}

} // namespace

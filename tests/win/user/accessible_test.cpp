// A window's accessible name: what a screen reader says for it.
#include "userfixture.h"

#include "win/toolkit/accessible.h"
#include "win/user/accessible.h"

using usertest::UserTest;

namespace {

class AccessibleName : public UserTest {};

TEST_F(AccessibleName, FollowsEachNameSetAndFallsBackToTheTitle) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(hwnd, nullptr);
    SetWindowText(hwnd, "Clock");
    struct Step {
        const char* Set;
        const char* Reported;
    };
    const Step steps[] = {
        {"10:08:59", "10:08:59"}, {"10:09:00", "10:09:00"},
        {"10:09:00", "10:09:00"}, // the same again changes nothing
        {"12:00", "12:00"},       {"", "Clock"},
        {nullptr, "Clock"},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(SetWindowAccessibleName(hwnd, step.Set));
        EXPECT_EQ(win::qt::AccessibleNameForTest(hwnd), step.Reported)
            << "after setting " << (step.Set ? step.Set : "NULL");
    }
}

TEST_F(AccessibleName, IsTheWindowsOwnAndNeedsAWindow) {
    HWND a = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND b = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    SetWindowAccessibleName(a, "1:00");
    SetWindowAccessibleName(b, "2:00");
    EXPECT_EQ(win::qt::AccessibleNameForTest(a), "1:00");
    EXPECT_EQ(win::qt::AccessibleNameForTest(b), "2:00");
    DestroyWindow(a);
    EXPECT_FALSE(SetWindowAccessibleName(a, "3:00"));
    EXPECT_FALSE(SetWindowAccessibleName(nullptr, "3:00"));
}

} // namespace

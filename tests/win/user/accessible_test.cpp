// A window's accessible name: what a screen reader says for it.
#include "userfixture.h"

#include "win/toolkit/accessible.h"
#include "win/user/accessible.h"

using usertest::UserTest;

namespace {

// One fixture serves both unnamed namespaces of this file: within a translation unit they are the
// same namespace, so the later tests can use it without declaring it again.
class AccessibleName : public UserTest {};

TEST_F(AccessibleName, FollowsEachNameSetAndFallsBackToTheTitle) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(hwnd, nullptr);
    SetWindowText(hwnd, "Clock");
    struct Step {
        const char* Set;
        const char* Reported;
    };
    // The rows run in order on one window, so each starts from the name the row before it left.
    // "Clock" comes back once "" has dropped "12:00", and NULL on a window with no name left to
    // drop must still succeed.
    const Step steps[] = {
        {"10:08:59", "10:08:59"}, {"10:09:00", "10:09:00"},
        {"10:09:00", "10:09:00"}, // the same again changes nothing
        {"12:00", "12:00"},       {"", "Clock"},
        {nullptr, "Clock"},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(SetWindowAccessibleName(hwnd, step.Set));
        EXPECT_EQ(win::toolkit::AccessibleNameForTest(hwnd), step.Reported)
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
    EXPECT_EQ(win::toolkit::AccessibleNameForTest(a), "1:00");
    EXPECT_EQ(win::toolkit::AccessibleNameForTest(b), "2:00");
    DestroyWindow(a);
    // The handle is the one just destroyed, so this refusal depends on the window being gone; the
    // next line covers NULL.
    EXPECT_FALSE(SetWindowAccessibleName(a, "3:00"));
    EXPECT_FALSE(SetWindowAccessibleName(nullptr, "3:00"));
}

} // namespace

namespace {

TEST_F(AccessibleName, TheDescriptionFollowsEachTextSetAndCanBeCleared) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(hwnd, nullptr);
    SetWindowText(hwnd, "Clock");
    const struct {
        const char* Set;
        const char* Reported;
    } steps[] = {{"10:08", "10:08"}, {"10:09", "10:09"}, {"", ""}, {"1:00", "1:00"}, {nullptr, ""}};
    // A description has no fallback: "" and NULL both read back as empty, where a name would give
    // the title. The name is checked after each step to show that the two texts are kept apart.
    for (const auto& step : steps) {
        EXPECT_TRUE(SetWindowAccessibleDescription(hwnd, step.Set));
        EXPECT_EQ(win::toolkit::AccessibleDescriptionForTest(hwnd), step.Reported);
        EXPECT_EQ(win::toolkit::AccessibleNameForTest(hwnd), "Clock");
    }
    DestroyWindow(hwnd);
    EXPECT_FALSE(SetWindowAccessibleDescription(hwnd, "2:00"));
}

// A window that is one colour is read as that colour: by name for the
// sixteen colours of the standard palette, by its parts otherwise.
TEST_F(AccessibleName, AColourIsReadByItsNameOrItsParts) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ASSERT_NE(hwnd, nullptr);
    const struct {
        COLORREF Color;
        const char* Name;
    } cases[] = {
        {RGB(0, 0, 0), "black"},          {RGB(255, 255, 255), "white"},
        {RGB(192, 192, 192), "light grey"}, {RGB(128, 128, 128), "grey"},
        {RGB(255, 0, 0), "red"},          {RGB(0, 0, 255), "blue"},
        {RGB(0, 0, 128), "dark blue"},    {RGB(255, 255, 0), "yellow"},
        {RGB(1, 2, 3), "red 1, green 2, blue 3"},
        {RGB(255, 0, 1), "red 255, green 0, blue 1"},
    };
    // One window takes the colours in turn, each replacing the last. A palette name needs an exact
    // match: RGB(255, 0, 1) is one step of blue away from red, so it is read by its parts.
    for (const auto& c : cases) {
        EXPECT_TRUE(SetWindowAccessibleColor(hwnd, c.Color));
        EXPECT_EQ(win::toolkit::AccessibleNameForTest(hwnd), c.Name) << std::hex << c.Color;
    }
}

} // namespace

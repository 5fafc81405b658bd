/*
 * Checks the system menu as the menu functions report it, as the popup that input opens, and
 * through the command a choice posts. Entries reads a whole menu back by position, so it can be
 * compared in one step. The popup tests inject a right click or a key, pump so that the popup
 * opens, and then read its items with OpenPopupForTest, where an index is the entry's position in
 * the menu.
 */
#include "userfixture.h"

using namespace usertest;

namespace {

// Pairs each entry's text with its id. The buffer starts empty for every entry, so one without
// text gives "" and not the text before it.
std::vector<std::pair<std::string, UINT>> Entries(HMENU menu) {
    std::vector<std::pair<std::string, UINT>> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = "";
        GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        out.emplace_back(text, GetMenuItemID(menu, i));
    }
    return out;
}

// The id expected for a separator; the cast turns -1 into the largest UINT, to match the unsigned
// ids in Entries.
constexpr UINT Sep = static_cast<UINT>(-1);

TEST_F(UserTest, TheSystemMenuHasTheNineStandardEntriesAndTakesMore) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW);
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    ASSERT_TRUE(menu);
    EXPECT_EQ(GetSystemMenu(hwnd, FALSE), menu);
    std::vector<std::pair<std::string, UINT>> standard{
        {"&Restore", SC_RESTORE}, {"&Move", SC_MOVE},   {"&Size", SC_SIZE}, {"Mi&nimize", SC_MINIMIZE},
        {"Ma&ximize", SC_MAXIMIZE}, {"", Sep}, {"&Close\tAlt+F4", SC_CLOSE}, {"", Sep},
        {"S&witch To...", SC_TASKLIST},
    };
    EXPECT_EQ(Entries(menu), standard);

    // The clock's three, by position.
    EXPECT_TRUE(InsertMenu(menu, 9, MF_SEPARATOR | MF_BYPOSITION, 0, nullptr));
    EXPECT_TRUE(InsertMenu(menu, 10, MF_STRING | MF_BYPOSITION, 1025, "About ..."));
    EXPECT_TRUE(InsertMenu(menu, 11, MF_STRING | MF_BYPOSITION, 1026, "Config ..."));
    // And one before a command.
    EXPECT_TRUE(InsertMenu(menu, SC_CLOSE, MF_STRING | MF_BYCOMMAND, 1027, "Extra"));
    // No entry has the id 4242, so there is nothing to insert before: the call fails and adds
    // nothing.
    EXPECT_FALSE(InsertMenu(menu, 4242, MF_STRING | MF_BYCOMMAND, 1028, "Nowhere"));
    auto all = Entries(menu);
    // Nine standard entries, three by position and "Extra" make 13. "Extra" takes index 6 from
    // Close and pushes the rest down by one, so the separator inserted at 9 is now at 10.
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all[6], (std::pair<std::string, UINT>{"Extra", 1027}));
    EXPECT_EQ(all[10], (std::pair<std::string, UINT>{"", Sep}));
    EXPECT_EQ(all[11], (std::pair<std::string, UINT>{"About ...", 1025}));
    EXPECT_EQ(all[12], (std::pair<std::string, UINT>{"Config ...", 1026}));
    char text[16];
    // The result is the text's length without the terminator: "Config ..." has 10 characters.
    EXPECT_EQ(GetMenuString(menu, 1026, text, sizeof text, MF_BYCOMMAND), 10);

    // Reverting returns null rather than a handle, yet the handle taken earlier must still work
    // and show the standard entries.
    EXPECT_EQ(GetSystemMenu(hwnd, TRUE), nullptr);
    EXPECT_EQ(Entries(menu), standard) << "reverted";
}

TEST_F(UserTest, ARightClickPopsUpTheSystemMenuAndAChoicePostsTheCommand) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    InsertMenu(menu, 9, MF_SEPARATOR | MF_BYPOSITION, 0, nullptr);
    InsertMenu(menu, 10, MF_STRING | MF_BYPOSITION, 1025, "About ...");
    win::user::PumpMessagesForTest();
    win::user::SendMouseForTest(hwnd, win::user::MouseAction::Press, 5, 5, true, 1);
    win::user::SendMouseForTest(hwnd, win::user::MouseAction::Release, 5, 5, true, 2);
    win::user::PumpMessagesForTest();
    auto items = win::user::OpenPopupForTest();
    // Nine standard entries and the two added ones, which puts "About ...", id 1025, at index 10.
    ASSERT_EQ(items.size(), 11u);
    EXPECT_EQ(items[10].Text, "About ...");
    EXPECT_TRUE(items[5].Separator);
    // Greyed by the state: Restore for a normal window, not Maximize.
    EXPECT_FALSE(items[0].Enabled);
    EXPECT_TRUE(items[4].Enabled);
    EXPECT_TRUE(items[1].Enabled);
    EXPECT_FALSE(items[8].Enabled) << "Switch To...: no task list to switch to";

    // Empties the log so that the counts below cover the choice alone.
    Log().clear();
    ASSERT_TRUE(win::user::ChoosePopupItemForTest(10));
    EXPECT_EQ(Count(hwnd, WM_SYSCOMMAND), 0) << "posted, not sent";
    win::user::PumpMessagesForTest();
    ASSERT_EQ(Count(hwnd, WM_SYSCOMMAND), 1);
    for (const Seen& s : Log()) {
        if (s.Message == WM_SYSCOMMAND) {
            EXPECT_EQ(s.WParam, 1025u);
        }
    }
}

TEST_F(UserTest, AltSpaceOpensTheMenuTooAndItGreysForTheState) {
    HWND hwnd = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    win::user::PumpMessagesForTest();
    // 0x20 is VK_SPACE.
    win::user::SendKeyForTest(hwnd, 0x20, " ", true);
    win::user::PumpMessagesForTest();
    auto items = win::user::OpenPopupForTest();
    ASSERT_EQ(items.size(), 9u);
    // The reverse of a normal window: once maximized it can be restored, but not maximized again
    // or sized.
    EXPECT_TRUE(items[0].Enabled) << "Restore";
    EXPECT_FALSE(items[4].Enabled) << "Maximize";
    EXPECT_FALSE(items[2].Enabled) << "Size";
    win::user::ClosePopupForTest();
}

// WS_OVERLAPPEDWINDOW includes WS_SYSMENU and WS_POPUP does not, so the right click that opens the
// menu above opens nothing here.
TEST_F(UserTest, NoSystemMenuWithoutWsSysmenu) {
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE);
    win::user::SendMouseForTest(hwnd, win::user::MouseAction::Press, 5, 5, true, 1);
    win::user::SendMouseForTest(hwnd, win::user::MouseAction::Release, 5, 5, true, 2);
    win::user::PumpMessagesForTest();
    EXPECT_TRUE(win::user::OpenPopupForTest().empty());
}

} // namespace

// The warning channel: a call refused for a bad handle or argument appends
// one line naming the call and what was wrong; a call that succeeds writes
// nothing.
#include "userfixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "win/kernel/warn.h"

using namespace usertest;

namespace {

// A file that does not exist gives no lines rather than an error, so an empty result holds whether
// or not one was created.
std::vector<std::string> LinesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Handles are looked for in the form %p gives them, so a warning has to print them that way too.
std::string Hex(const void* handle) {
    char text[32];
    std::snprintf(text, sizeof text, "%p", handle);
    return text;
}

class Warnings : public UserTest {
protected:
    void SetUp() override {
        UserTest::SetUp();
        // The process id keeps test processes running side by side from writing to one file.
        Path = (std::filesystem::temp_directory_path() /
                ("tickwell-warn-" + std::to_string(::getpid()) + ".log"))
                   .string();
        // A file left by an earlier process with the same id must not add to the counts.
        std::filesystem::remove(Path);
        win::kernel::OpenWarnings(Path.c_str());
    }
    void TearDown() override {
        // The channel is closed before its file is removed, and later tests run without it.
        win::kernel::OpenWarnings(nullptr);
        std::filesystem::remove(Path);
        UserTest::TearDown();
    }
    std::string Path;
};

TEST_F(Warnings, ABadHandleWritesOneLineNamingTheCallAndTheHandle) {
    HWND gone = Make(WS_OVERLAPPED);
    ASSERT_TRUE(DestroyWindow(gone));
    HDC released = GetDC(nullptr);
    // The variable keeps its value after the release, which makes it the stale handle for the
    // cases below. They rely on screen, fetched later, being a different value: if it were the
    // same one, released would be valid again.
    ReleaseDC(nullptr, released);
    HBRUSH deleted = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_TRUE(DeleteObject(deleted));
    // Stands for a menu that was never created.
    const HMENU noMenu = reinterpret_cast<HMENU>(std::uintptr_t(0x12345));
    HDC screen = GetDC(nullptr);

    struct Case {
        const char* Call;
        const void* Handle; // named in the line
        std::function<void()> Run;
    };
    const Case cases[] = {
        {"SetTextColor", released,
         [&] { EXPECT_EQ(SetTextColor(released, 0), COLORREF(0xFFFFFFFF)); }}, // CLR_INVALID
        {"BitBlt", released, [&] { BitBlt(screen, 0, 0, 1, 1, released, 0, 0, SRCCOPY); }},
        {"SelectObject", deleted, [&] { EXPECT_EQ(SelectObject(screen, deleted), nullptr); }},
        {"DeleteObject", deleted, [&] { EXPECT_FALSE(DeleteObject(deleted)); }},
        {"InvalidateRect", gone, [&] { EXPECT_FALSE(InvalidateRect(gone, nullptr, TRUE)); }},
        {"SendMessage", gone, [&] { EXPECT_EQ(SendMessage(gone, WM_USER, 0, 0), 0); }},
        {"GetWindowRect", gone,
         [&] {
             RECT r;
             EXPECT_FALSE(GetWindowRect(gone, &r));
         }},
        {"SetWindowPos", gone, [&] { EXPECT_FALSE(SetWindowPos(gone, nullptr, 0, 0, 5, 5, 0)); }},
        {"InsertMenu", noMenu,
         [&] { EXPECT_FALSE(InsertMenu(noMenu, 0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr)); }},
    };
    for (const Case& c : cases) {
        // The file is reread around each call while the channel stays open, so a line has to be in
        // the file by the time the call returns. Comparing counts also catches a call that warns
        // twice.
        const size_t before = LinesOf(Path).size();
        c.Run();
        const std::vector<std::string> lines = LinesOf(Path);
        ASSERT_EQ(lines.size(), before + 1) << c.Call;
        const std::string& line = lines.back();
        EXPECT_NE(line.find(std::string(" warn ") + c.Call + ": "), std::string::npos) << line;
        // For BitBlt this is the source, since its destination is valid; for SelectObject it is
        // the object, not the context.
        EXPECT_NE(line.find(Hex(c.Handle)), std::string::npos) << line;
    }
    ReleaseDC(nullptr, screen);
}

TEST_F(Warnings, AnArgumentOutOfRangeWritesOneLineNamingTheCallAndTheValue) {
    HDC screen = GetDC(nullptr);
    struct Case {
        const char* Call;
        // Matched as part of the line, which must carry the offending value, such as 2 x -3 from
        // BitBlt's width and height.
        const char* Said; // the value, as the line gives it
        std::function<void()> Run;
    };
    const Case cases[] = {
        {"SetROP2", "99 is no drawing mode", [&] { EXPECT_EQ(SetROP2(screen, 99), 0); }},
        {"SetBkMode", "7 is no background mode", [&] { EXPECT_EQ(SetBkMode(screen, 7), 0); }},
        {"CreateCompatibleBitmap", "-1 x 4",
         [&] { EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 4), nullptr); }},
        {"BitBlt", "over 2 x -3",
         [&] { EXPECT_FALSE(BitBlt(screen, 0, 0, 2, -3, screen, 0, 0, SRCCOPY)); }},
    };
    // The context is valid in each of these cases, so the one line must come from the value alone.
    for (const Case& c : cases) {
        const size_t before = LinesOf(Path).size();
        c.Run();
        const std::vector<std::string> lines = LinesOf(Path);
        ASSERT_EQ(lines.size(), before + 1) << c.Call;
        EXPECT_NE(lines.back().find(std::string(" warn ") + c.Call + ": "), std::string::npos)
            << lines.back();
        EXPECT_NE(lines.back().find(c.Said), std::string::npos) << lines.back();
    }
    ReleaseDC(nullptr, screen);
}

TEST_F(Warnings, CallsThatSucceedAndQuestionsAboutAHandleWriteNothing) {
    HWND hwnd = Make(WS_OVERLAPPED);
    HWND gone = Make(WS_OVERLAPPED);
    ASSERT_TRUE(DestroyWindow(gone));
    HDC dc = GetDC(hwnd);
    SetTextColor(dc, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, old);
    InvalidateRect(hwnd, nullptr, TRUE);
    ReleaseDC(hwnd, dc);
    EXPECT_FALSE(IsWindow(gone)); // asking is no mistake
    EXPECT_EQ(LinesOf(Path), std::vector<std::string>{});
}

TEST_F(Warnings, OffTheRefusalsAreSilent) {
    win::kernel::OpenWarnings(nullptr);
    HDC released = GetDC(nullptr);
    ReleaseDC(nullptr, released);
    // The refusal itself does not depend on the channel: the same error value comes back with it
    // closed.
    EXPECT_EQ(SetTextColor(released, 0), COLORREF(0xFFFFFFFF));
    EXPECT_EQ(LinesOf(Path), std::vector<std::string>{});
}

} // namespace

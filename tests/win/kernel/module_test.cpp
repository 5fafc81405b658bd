/*
 * Checks what GetModuleFileName reports for the running program, how it cuts the path to the
 * caller's buffer, and how large the instance value may be. The path set by SetModulePath outlasts
 * a single call, so the test that sets one clears it again with an empty string before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "win/kernel/module.h"
#include "win/windows.h"

namespace {

// The name this process was started by, from the command line.
std::string ArgumentZero() {
    // Arguments in this file end in NUL bytes, so reading up to the first one yields argument zero
    // alone.
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string first;
    std::getline(in, first, '\0');
    return first;
}

TEST(Module, FileNameIsTheRunningProgramsRealPath) {
    std::string expected = std::filesystem::canonical(ArgumentZero()).string();
    char buffer[4096];
    int n = GetModuleFileName(GetCurrentInstance(), buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer), expected);
    EXPECT_EQ(n, int(expected.size()));
}

TEST(Module, FileNameIsCutToTheBuffer) {
    win::kernel::SetModulePath("C:\\T\\TIKWEL.EXE");
    struct Case {
        int Size;
        const char* Expected;
    };
    // Size 5 leaves room for four characters and the terminator; size 16 holds the 15-character
    // path exactly.
    const Case cases[] = {
        {1, ""}, {5, "C:\\T"}, {16, "C:\\T\\TIKWEL.EXE"}, {179, "C:\\T\\TIKWEL.EXE"}};
    for (const Case& c : cases) {
        char buffer[200];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(GetModuleFileName(GetCurrentInstance(), buffer, c.Size),
                  int(std::strlen(c.Expected)));
        EXPECT_STREQ(buffer, c.Expected);
    }
    char untouched = '#';
    // With size 0 there is no room even for a terminator, so the byte must stay as it was.
    EXPECT_EQ(GetModuleFileName(GetCurrentInstance(), &untouched, 0), 0);
    EXPECT_EQ(untouched, '#');
    win::kernel::SetModulePath("");
    char buffer[16];
    GetModuleFileName(GetCurrentInstance(), buffer, sizeof buffer);
    EXPECT_STRNE(buffer, "C:\\T\\TIKWEL.EXE") << "an empty override restores the real path";
}

TEST(Module, TheInstanceFitsAWindowWord) {
    auto value = reinterpret_cast<std::uintptr_t>(GetCurrentInstance());
    EXPECT_NE(value, 0u);
    // LOWORD keeps 16 bits, so this holds only for values up to 0xFFFF.
    EXPECT_EQ(value, std::uintptr_t(LOWORD(DWORD(value))));
}

} // namespace

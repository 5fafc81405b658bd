/*
 * Checks the text and the return value of wsprintf, first over a table of short formats and then
 * against its length limit. Each table row pairs an expected string with a callable that formats
 * into the buffer it is given, so calls with different argument lists can share one loop. Both
 * tests fill the buffer with '#' beforehand, so that a missing terminator or a write past the
 * limit shows up.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "win/windows.h"

namespace {

struct Case {
    const char* Expected;
    // Returns wsprintf's own count. The loop hands it 64 bytes, so a new row must fit in that with
    // its terminator.
    std::function<int(char*)> Format;
};

TEST(Wsprintf, FormatsTheConversionsTheProgramUses) {
    const Case cases[] = {
        {"5", [](char* b) { return wsprintf(b, "%d", 5); }},
        {"-42", [](char* b) { return wsprintf(b, "%d", -42); }},
        {"-2147483648", [](char* b) { return wsprintf(b, "%i", int(0x80000000u)); }},
        {"4294967295", [](char* b) { return wsprintf(b, "%u", 0xFFFFFFFFu); }},
        {"-7", [](char* b) { return wsprintf(b, "%ld", LONG(-7)); }},
        {"12632256", [](char* b) { return wsprintf(b, "%lu", COLORREF(0xC0C0C0)); }},
        {"4294967295", [](char* b) { return wsprintf(b, "%lu", DWORD(0xFFFFFFFF)); }},
        {"ff", [](char* b) { return wsprintf(b, "%x", 255); }},
        {"DEAD", [](char* b) { return wsprintf(b, "%X", 0xDEAD); }},
        {"05", [](char* b) { return wsprintf(b, "%02d", 5); }},
        {"123", [](char* b) { return wsprintf(b, "%02d", 123); }},
        {"   42", [](char* b) { return wsprintf(b, "%5d", 42); }},
        {"42   |", [](char* b) { return wsprintf(b, "%-5d|", 42); }},
        {"-0042", [](char* b) { return wsprintf(b, "%05d", -42); }},
        {"-42  |", [](char* b) { return wsprintf(b, "%-05d|", -42); }},
        {"   ab|ab  |", [](char* b) { return wsprintf(b, "%5s|%-4s|", "ab", "ab"); }},
        {"x", [](char* b) { return wsprintf(b, "%c", 'x'); }},
        {"   7", [](char* b) { return wsprintf(b, "%*d", 4, 7); }},
        {"100%", [](char* b) { return wsprintf(b, "%d%%", 100); }},
        {"12:05:09", [](char* b) { return wsprintf(b, "%d:%02d:%02d", 12, 5, 9); }},
        {"(null)", [](char* b) { return wsprintf(b, "%s", static_cast<const char*>(nullptr)); }},
        {"%q and 1", [](char* b) { return wsprintf(b, "%q and %d", 1); }},
        {"trailing %", [](char* b) { return wsprintf(b, "trailing %"); }},
        {"", [](char* b) { return wsprintf(b, ""); }},
    };
    for (const Case& c : cases) {
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        int n = c.Format(buffer);
        EXPECT_STREQ(buffer, c.Expected);
        // The count leaves out the terminator: "12:05:09" gives 8 and the empty format gives 0.
        EXPECT_EQ(n, int(std::strlen(c.Expected))) << c.Expected;
    }
}

TEST(Wsprintf, NeverWritesMoreThanTheWindowsLimit) {
    std::string longText(3000, 'a');
    char buffer[1100];
    std::memset(buffer, '#', sizeof buffer);
    // Of 3000 characters 1023 are kept and the terminator goes to index 1023, so index 1024 still
    // holds the filler.
    EXPECT_EQ(wsprintf(buffer, "%s", longText.c_str()), 1023);
    EXPECT_EQ(buffer[1023], '\0');
    EXPECT_EQ(buffer[1024], '#');
    // Padding counts towards the limit too: one digit in a field of 2000 is cut at the same
    // length.
    EXPECT_EQ(wsprintf(buffer, "%2000d", 1), 1023);
    EXPECT_EQ(buffer[1024], '#');
}

} // namespace

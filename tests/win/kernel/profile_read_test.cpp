/*
 * Checks the profile-reading calls against files written byte for byte into a scratch Windows
 * directory. The fixture builds new ScratchDirs for each test; a test puts content in place with
 * dirs.Write and reads it by the bare name File, which the calls must resolve to that same
 * directory. ReadString turns the C buffer interface into a std::string and checks the terminator
 * on the way. Tests on numbers, name lists and a zero size call the API directly, as they need its
 * number or the raw bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "helpers/scratchdir.h"
#include "win/windows.h"

namespace {

constexpr LPCSTR File = "TIKWEL.INI";

// A string literal with its embedded NULs.
template <size_t N> std::string Bytes(const char (&s)[N]) {
    // N counts the literal's closing NUL, so N - 1 drops only that one: Bytes("Top\0\0#") has 6
    // characters, where a plain conversion would stop after "Top".
    return std::string(s, N - 1);
}

std::string ReadString(LPCSTR section, LPCSTR key, LPCSTR def, int size = 256) {
    std::string buffer(size_t(size), '#');
    int n = GetPrivateProfileString(section, key, def, buffer.data(), size, File);
    // The count leaves out the terminator, so the NUL must sit exactly at index n. The '#' filling
    // makes one that was never written show up.
    EXPECT_EQ(buffer[size_t(n)], '\0');
    return buffer.substr(0, size_t(n));
}

class ProfileRead : public ::testing::Test {
protected:
    ScratchDirs dirs;
};

// The listing test depends on the order and spelling of these names. "type" stands ahead of
// "TypeFace", so matching on a shared prefix would return 2 for TypeFace.
const char* const Fixture = "; written by hand\n"
                            "[Clock]\n"
                            "  Top = 1  \n"
                            "Title=0\n"
                            "type=2\n"
                            "TypeFace =  Courier New \n"
                            "Empty=\n"
                            "Controls=\v x\f\t\n"
                            "Dup=first\n"
                            "Dup=second\n"
                            "no equals sign here\n"
                            "; Commented=1\n"
                            "\n"
                            "[ colors ]\n"
                            "Numbers=255\n";

TEST_F(ProfileRead, FindsKeysAsWindowsUsersExpect) {
    dirs.Write(File, Fixture);
    struct Case {
        LPCSTR Section, Key, Default, Expected;
    };
    // No stored value is "d", so that result can only mean the key was not found. The last row
    // shows that a null default counts as an empty string.
    const Case cases[] = {
        {"Clock", "Top", "d", "1"}, // blanks around key and value trimmed
        {"CLOCK", "tOP", "d", "1"}, // names match without regard to case
        {"Clock", "Type", "d", "2"},
        {"Clock", "TypeFace", "d", "Courier New"}, // inner blanks stay
        {"Clock", "Empty", "d", ""},               // present but empty is not absent
        {"Clock", "Controls", "d", "\v x\f"},      // only spaces and tabs are blanks
        {"Clock", "Dup", "d", "first"},
        {"Colors", "Numbers", "d", "255"},
        {"Clock", "Commented", "d", "d"},
        {"Clock", "no equals sign here", "d", "d"},
        {"Clock", "Missing", "fallback", "fallback"},
        {"Nowhere", "Top", "fallback", "fallback"},
        {"Clock", "Missing", nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadString(c.Section, c.Key, c.Default), c.Expected)
            << "[" << c.Section << "] " << c.Key;
}

TEST_F(ProfileRead, MissingFileGivesDefaults) {
    EXPECT_EQ(ReadString("Clock", "TypeFace", "Helvetica"), "Helvetica");
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Top", 4, File), 4u);
    // Holds only while nothing in this test has called dirs.Write.
    EXPECT_FALSE(std::filesystem::exists(dirs.WinDir)) << "reading must not create anything";
}

TEST_F(ProfileRead, IntegersTakeSignAndLeadingDigits) {
    struct Case {
        const char* Stored;
        int Expected;
    };
    // Digits are read as decimal up to the first other character: "0x10" stops at the x and gives
    // 0, and the blank in "- 3" ends the number before it starts. "abc" gives 0, not the default
    // 99, because the key is present.
    const Case cases[] = {
        {"1", 1},    {" 42 ", 42}, {"-5", -5}, {"+7", 7},          {"12abc", 12}, {"abc", 0},
        {"0x10", 0}, {"- 3", 0},   {"007", 7}, {"-32768", -32768}, {"544", 544},
    };
    for (const Case& c : cases) {
        dirs.Write(File, std::string("[Clock]\nValue=") + c.Stored + "\n");
        // The call returns an unsigned number; the cast brings back -5 and -32768.
        EXPECT_EQ(int(GetPrivateProfileInt("Clock", "Value", 99, File)), c.Expected)
            << "stored \"" << c.Stored << "\"";
    }
    dirs.Write(File, "[Clock]\nValue=\n");
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Value", 99, File), 99u) << "empty value";
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Other", 0x8000, File), 0x8000u) << "absent key";
}

TEST_F(ProfileRead, TextIsCutToTheBuffer) {
    dirs.Write(File, Fixture);
    // The size includes the terminator, so 5 leaves room for four characters and 1 for none. A
    // default is cut the same way.
    EXPECT_EQ(ReadString("Clock", "TypeFace", "", 5), "Cour");
    EXPECT_EQ(ReadString("Clock", "TypeFace", "", 1), "");
    EXPECT_EQ(ReadString("Clock", "Missing", "Helvetica", 4), "Hel");
    char untouched[4] = {'x', 'x', 'x', 'x'};
    // With size 0 there is no room even for a terminator, so nothing may be written.
    EXPECT_EQ(GetPrivateProfileString("Clock", "Top", "", untouched, 0, File), 0);
    EXPECT_EQ(untouched[0], 'x');
}

TEST_F(ProfileRead, CrlfFilesReadLikeAnyOther) {
    dirs.Write(File, "[Clock]\r\nTop=1\r\nTypeFace=Arial\r\n[Colors]\r\nNumbers=255\r\n");
    // The text reads are the ones that would show a CR left in the value; a number stops before it
    // anyway.
    EXPECT_EQ(ReadString("Clock", "TypeFace", "d"), "Arial");
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Top", 4, File), 1u);
    EXPECT_EQ(ReadString("Colors", "Numbers", "d"), "255");
}

TEST_F(ProfileRead, HostileContentNeverHidesTheGoodKeys) {
    struct Case {
        const char* Name;
        std::string Content;
    };
    // Every row has Top=1 as its last line, behind the damage, and the default 4 tells a lost key
    // from a found one. Rows with a NUL need Bytes, or the content would end there.
    const Case cases[] = {
        {"NUL bytes", Bytes("[Clock]\nName=ab\0cd\nJunk\0=1\nTop=1\n")},
        {"invalid UTF-8", "[Clock]\nName=\xff\xfe\xc3\n\x80\x80=\xf0\nTop=1\n"},
        {"oversize line", "[Clock]\nName=" + std::string(2'000'000, 'x') + "\nTop=1\n"},
        {"no final line end", "[Clock]\nTop=1"},
        {"unclosed header", "[Junk\n[Clock]\nTop=1\n"},
        {"binary noise", Bytes("\x01\x02[\x00]=\n=\n[[]]\n[Clock]\nTop=1\n")},
    };
    for (const Case& c : cases) {
        dirs.Write(File, c.Content);
        EXPECT_EQ(GetPrivateProfileInt("Clock", "Top", 4, File), 1u) << c.Name;
        ReadString("Clock", "Name", "d", 64); // must not crash; cut to the buffer
    }
    dirs.Write(File, Bytes("[Clock]\nName=ab\0cd\n"));
    EXPECT_EQ(ReadString("Clock", "Name", "d"), "ab") << "a value ends at a NUL";
}

TEST_F(ProfileRead, ADirectoryInPlaceOfTheFileGivesDefaults) {
    // Linux lets a directory be opened for reading and fails only at the read, so a successful
    // open proves nothing.
    std::filesystem::create_directories(dirs.Path(File));
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Top", 4, File), 4u);
    EXPECT_EQ(ReadString("Clock", "TypeFace", "Helvetica"), "Helvetica");
}

TEST_F(ProfileRead, NullNamesListSectionsAndKeys) {
    dirs.Write(File, Fixture);
    char buffer[64];
    int n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, File);
    // Each name ends in a NUL and one more closes the list. The count leaves out only that last
    // one: 6 + 7 = 13 here, hence n + 1 to compare it too.
    EXPECT_EQ(std::string(buffer, size_t(n) + 1), Bytes("Clock\0colors\0\0"));
    n = GetPrivateProfileString("Colors", nullptr, "", buffer, sizeof buffer, File);
    EXPECT_EQ(std::string(buffer, size_t(n) + 1), Bytes("Numbers\0\0"));
    n = GetPrivateProfileString("Clock", nullptr, "", buffer, 8, File);
    // Eight bytes hold "Top", a NUL, "Ti" and the two closing NULs.
    EXPECT_EQ(n, 6) << "a list that does not fit is cut and reports size - 2";
    EXPECT_EQ(buffer[6], '\0');
    EXPECT_EQ(buffer[7], '\0');
    // Refilled so that a write past the five bytes allowed would overwrite the '#' at index 5.
    std::memset(buffer, '#', sizeof buffer);
    n = GetPrivateProfileString("Clock", nullptr, "", buffer, 5, File);
    EXPECT_EQ(std::string(buffer, 6), Bytes("Top\0\0#")) << "the next name has no room at all";
    EXPECT_EQ(n, 3);
}

// A byte-order mark ahead of the first section hides neither the section
// nor its keys, in either file.
TEST_F(ProfileRead, AByteOrderMarkHidesNothing) {
    // Unless the mark is skipped, the first line does not begin with '[' and its section is lost.
    dirs.Write(File, "\xEF\xBB\xBF[Clock]\r\nVersion=544\r\n[Colors]\r\nFace=1\r\n");
    dirs.Write("WIN.INI", "\xEF\xBB\xBF[windows]\nload=A.EXE\n");
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Version", -1, File), 544u);
    EXPECT_EQ(ReadString("Colors", "Face", "d"), "1");
    char buffer[32];
    EXPECT_EQ(GetProfileString("windows", "load", "", buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "A.EXE");
    const int n = GetPrivateProfileString(nullptr, nullptr, "", buffer, sizeof buffer, File);
    EXPECT_EQ(std::string(buffer, size_t(n) + 1), Bytes("Clock\0Colors\0\0"));
}

TEST_F(ProfileRead, WinIniIsTheWindowsDirectorysWinIni) {
    dirs.Write("WIN.INI", "[windows]\nload=A.EXE B.EXE\n");
    char buffer[32];
    // No file name is passed, so the text can only come from WIN.INI; 11 is its length without the
    // terminator.
    EXPECT_EQ(GetProfileString("Windows", "LOAD", "", buffer, sizeof buffer), 11);
    EXPECT_STREQ(buffer, "A.EXE B.EXE");
}

} // namespace

/*
 * Tests LoadClockSettings and SaveClockSettings, which carry settings between TIKWEL.INI and the
 * globals ClockSettings, ClockColors and TypeFace. The fixture puts those globals into a known
 * state before each test. Some tests write a file, load it and look at the globals; others fill
 * the globals, save and look at the file; the order tests compare the profile calls themselves.
 * Since the state is global, a test that loads repeatedly has to reset it in between, or old
 * values could pass for loaded ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "helpers/scratchdir.h"
#include "model/settings.h"
#include "win/kernel/profiletrace.h"
#include "win/windows.h"

using win::kernel::ProfileAccess;
using win::kernel::ProfileCall;

namespace {

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        ClockSettings = TClockSettings{};
        ClockColors = DefaultClockColors;
        std::strcpy(TypeFace, "Helvetica");
    }
    // Runs after a failed test too, so a trace hook cannot outlive the test that set it.
    void TearDown() override { win::kernel::SetProfileTrace({}); }

    // "R Clock/Top", "W Clock/X=(deleted)" ... in call order.
    std::vector<std::string> Trace(void (*action)()) {
        std::vector<std::string> calls;
        // The hook fills calls by reference, so it has to be taken off before calls goes out of
        // scope. It also checks that each access names TIKWEL.INI.
        win::kernel::SetProfileTrace([&](const ProfileAccess& a) {
            EXPECT_EQ(a.File, "TIKWEL.INI");
            std::string text = a.Call == ProfileCall::ReadInt      ? "I "
                               : a.Call == ProfileCall::ReadString ? "S "
                                                                   : "W ";
            // A call without a key is shown as (section), and a write without a value as
            // (deleted): that is how the removal of X and Y appears in a trace.
            text += a.Section + "/" + a.Key.value_or("(section)");
            if (a.Call == ProfileCall::Write)
                text += "=" + a.Value.value_or("(deleted)");
            calls.push_back(text);
        });
        action();
        win::kernel::SetProfileTrace({});
        return calls;
    }

    // GoogleTest builds a new fixture object for each test, so each gets its own ScratchDirs;
    // WithoutAFileEverythingTakesItsDefault counts on finding no TIKWEL.INI there.
    ScratchDirs dirs;
};

struct ColorField {
    const char* Key;
    COLORREF TClockColors::*Entry;
};
// This order belongs to the table alone: loading and saving each use another, for example
// FaceShadow before FaceHilight. The expected array in the first test is matched to it by index,
// so both must change together.
const ColorField Colors[] = {
    {"Numbers", &TClockColors::Numbers},
    {"Background", &TClockColors::Background},
    {"Hilight", &TClockColors::Hilight},
    {"Shadow", &TClockColors::Shadow},
    {"TextHilight", &TClockColors::TextHilight},
    {"TextShadow", &TClockColors::TextShadow},
    {"Face", &TClockColors::Face},
    {"HourMark", &TClockColors::HourMark},
    {"FaceHilight", &TClockColors::FaceHilight},
    {"FaceShadow", &TClockColors::FaceShadow},
    {"MinuteHand", &TClockColors::MinuteHand},
    {"HourHand", &TClockColors::HourHand},
    {"SecondHand", &TClockColors::SecondHand},
};

TEST_F(Settings, WithoutAFileEverythingTakesItsDefault) {
    for (const ColorField& color : Colors)
        ClockColors.*color.Entry = 0xABABAB;
    std::strcpy(TypeFace, "Courier");
    LoadClockSettings();
    EXPECT_STREQ(TypeFace, "Helvetica");
    EXPECT_EQ(ClockSettings.ThreeD, 1);
    EXPECT_EQ(ClockSettings.HasTitle, 0);
    EXPECT_EQ(ClockSettings.FaceType, 1);
    EXPECT_EQ(ClockSettings.StayOnTop, 4);
    EXPECT_EQ(ClockSettings.ShowSeconds, 1);
    EXPECT_EQ(ClockSettings.SavePosition, 1);
    EXPECT_EQ(ClockSettings.AutoLoad, 0);
    // A COLORREF has red in its low byte, so 0x00FFFF for HourMark is yellow, 0xFF0000 for
    // MinuteHand blue and 0x0000FF for HourHand red.
    const COLORREF expected[] = {0x808080, 0xC0C0C0, 0x808080, 0xFFFFFF, 0xFFFFFF,
                                 0,        0x808080, 0x00FFFF, 0xFFFFFF, 0,
                                 0xFF0000, 0x0000FF, 0xFFFFFF};
    for (size_t i = 0; i < std::size(Colors); ++i)
        EXPECT_EQ(ClockColors.*Colors[i].Entry, expected[i]) << Colors[i].Key;
}

TEST_F(Settings, EachFlagKeyFillsItsField) {
    struct Case {
        const char* Key;
        const char* Stored;
        // Casting to int inside the lambdas lets one column serve both the 8-bit FaceType and a
        // SavePosition that can be -1.
        int (*Field)();
        int Expected;
    };
    const Case cases[] = {
        {"Title", "1", [] { return int(ClockSettings.HasTitle); }, 1},
        {"3DNumbers", "0", [] { return int(ClockSettings.ThreeD); }, 0},
        {"Type", "2", [] { return int(ClockSettings.FaceType); }, 2},
        {"Type", "258", [] { return int(ClockSettings.FaceType); }, 2}, // low 8 bits
        {"Top", "0", [] { return int(ClockSettings.StayOnTop); }, 0},
        {"Top", "2", [] { return int(ClockSettings.StayOnTop); }, 2}, // kept as read
        {"ShowSeconds", "0", [] { return int(ClockSettings.ShowSeconds); }, 0},
        {"SavePosition", "0", [] { return int(ClockSettings.SavePosition); }, 0},
        {"SavePosition", "-1", [] { return int(ClockSettings.SavePosition); }, -1},
    };
    for (const Case& c : cases) {
        dirs.Write("TIKWEL.INI", std::string("[Clock]\n") + c.Key + "=" + c.Stored + "\n");
        // Without the reset the 258 case could pass on the 2 left by the case before it.
        ClockSettings = TClockSettings{};
        LoadClockSettings();
        EXPECT_EQ(c.Field(), c.Expected) << c.Key << "=" << c.Stored;
    }
}

// Reading a colour skips blanks, takes a sign and stops at the first other character, so 12x gives
// 12. Text without a number gives 0 and not the default, even when the value is empty; -1 wraps to
// 0xFFFFFFFF.
TEST_F(Settings, ColoursAreReadAsDecimalText) {
    struct Case {
        const char* Stored;
        COLORREF Expected;
    };
    const Case cases[] = {
        {"255", 0x0000FF},       {"abc", 0},  {" 65535", 0x00FFFF}, {"65535 ", 0x00FFFF},
        {"+16711680", 0xFF0000}, {"12x", 12}, {"-1", 0xFFFFFFFF},   {"", 0},
    };
    for (const Case& c : cases)
        for (const ColorField& color : Colors) {
            dirs.Write("TIKWEL.INI", std::string("[Colors]\n") + color.Key + "=" + c.Stored + "\n");
            // With the defaults back in place, a 0 shows that the text was read, except for
            // TextShadow and FaceShadow, whose default is 0 as well.
            ClockColors = DefaultClockColors;
            LoadClockSettings();
            EXPECT_EQ(ClockColors.*color.Entry, c.Expected) << color.Key << "=" << c.Stored;
        }
}

// A colour goes out as unsigned decimal text; whatever text it came from,
// the value read must be the one that text written back reads as again.
TEST_F(Settings, AColourReadAndWrittenBackReadsTheSame) {
    // Values are taken modulo 2 to the 32nd: 4294967551 is 4294967296 + 255 and reads as 255, and
    // -16777216 becomes 4294967296 - 16777216 = 4278190080.
    struct Case {
        const char* Stored;
        COLORREF Expected;
        const char* Written;
    };
    const Case cases[] = {
        {"4294967295", 0xFFFFFFFF, "4294967295"}, {"-16777216", 0xFF000000, "4278190080"},
        {"4278190080", 0xFF000000, "4278190080"}, {"2147483648", 0x80000000, "2147483648"},
        {"-2147483648", 0x80000000, "2147483648"}, {"4294967296", 0, "0"},
        {"4294967551", 0xFF, "255"},               {"12632256", 0xC0C0C0, "12632256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        dirs.Write("TIKWEL.INI", std::string("[Colors]\nNumbers=") + c.Stored + "\nFace=" +
                                     c.Stored + "\n");
        LoadClockSettings();
        EXPECT_EQ(ClockColors.Numbers, c.Expected);
        SaveClockSettings(nullptr);
        // The raw text is searched because reading through the profile calls would hide how the
        // number is spelled; the newline after it keeps 255 from matching the start of a longer
        // number.
        const std::string text = dirs.Read("TIKWEL.INI");
        EXPECT_NE(text.find(std::string("Numbers=") + c.Written + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("Face=") + c.Written + "\n"), std::string::npos) << text;
        ClockColors = DefaultClockColors;
        LoadClockSettings();
        EXPECT_EQ(ClockColors.Numbers, c.Expected) << "read back from " << c.Written;
        EXPECT_EQ(ClockColors.Face, c.Expected) << "read back from " << c.Written;
    }
}

TEST_F(Settings, EveryColourKeyHasItsOwnEntry) {
    std::string text = "[Colors]\n";
    // The values run from 1000 to 1012, one per colour, so two keys mixed up in loading give a
    // mismatch at both.
    for (size_t i = 0; i < std::size(Colors); ++i)
        text += std::string(Colors[i].Key) + "=" + std::to_string(1000 + i) + "\n";
    dirs.Write("TIKWEL.INI", text);
    LoadClockSettings();
    for (size_t i = 0; i < std::size(Colors); ++i)
        EXPECT_EQ(ClockColors.*Colors[i].Entry, 1000 + i) << Colors[i].Key;
}

TEST_F(Settings, ALongTypeFaceIsCutTo99Characters) {
    dirs.Write("TIKWEL.INI", "[Clock]\nTypeFace=" + std::string(150, 'F') + "\n");
    LoadClockSettings();
    EXPECT_EQ(std::string(TypeFace), std::string(99, 'F'));
    // A new letter tells this cut from the one made on loading. SaveClockSettings shortens the
    // name both in TypeFace and in the file; the 200-byte buffer below has room for all 120
    // characters, so that read does no cutting.
    SaveClockSettings(std::string(120, 'G').c_str());
    EXPECT_EQ(std::string(TypeFace), std::string(99, 'G'));
    char buffer[200];
    GetPrivateProfileString("Clock", "TypeFace", "", buffer, sizeof buffer, "TIKWEL.INI");
    EXPECT_EQ(std::string(buffer), std::string(99, 'G'));
}

TEST_F(Settings, LoadReadsItsKeysInOrder) {
    const std::vector<std::string> expected = {
        "S Clock/TypeFace",     "S Colors/Numbers",     "S Colors/Background",
        "S Colors/Hilight",     "S Colors/Shadow",      "S Colors/TextHilight",
        "S Colors/TextShadow",  "S Colors/Face",        "S Colors/FaceShadow",
        "S Colors/FaceHilight", "S Colors/HourMark",    "S Colors/HourHand",
        "S Colors/MinuteHand",  "S Colors/SecondHand",  "I Clock/3DNumbers",
        "I Clock/Title",        "I Clock/Type",         "I Clock/Top",
        "I Clock/ShowSeconds",  "I Clock/SavePosition",
    };
    // The whole lists are compared, so an added, dropped or moved read fails. Colours are read as
    // text, the flags as integers.
    EXPECT_EQ(Trace(LoadClockSettings), expected);
}

TEST_F(Settings, SaveWritesItsKeysInOrder) {
    // The values stand for FaceType, StayOnTop, ShowSeconds, AutoLoad, SavePosition, HasTitle and
    // ThreeD, in that order, here and in the tests below. AutoLoad is 1 here, yet no write in the
    // list mentions it.
    ClockSettings = {2, 1, 0, 1, 0, 1, 0};
    const std::vector<std::string> expected = {
        "W Clock/Title=1",
        "W Clock/3DNumbers=0",
        "W Clock/Type=2",
        "W Clock/Top=1",
        "W Clock/ShowSeconds=0",
        "W Clock/SavePosition=0",
        "W Clock/X=(deleted)",
        "W Clock/Y=(deleted)",
        "W Colors/Numbers=8421504",
        "W Colors/Background=12632256",
        "W Colors/Hilight=8421504",
        "W Colors/Shadow=16777215",
        "W Colors/TextHilight=16777215",
        "W Colors/TextShadow=0",
        "W Colors/FaceShadow=0",
        "W Colors/FaceHilight=16777215",
        "W Colors/Face=8421504",
        "W Colors/HourMark=65535",
        "W Colors/HourHand=255",
        "W Colors/MinuteHand=16711680",
        "W Colors/SecondHand=16777215",
    };
    EXPECT_EQ(Trace([] { SaveClockSettings(nullptr); }), expected);
    EXPECT_STREQ(TypeFace, "Helvetica") << "no face name given: TypeFace stays";

    ClockSettings.SavePosition = 1;
    // With SavePosition at 1 the two deletions drop out, so entry 6 moves from Clock/X to
    // Colors/Numbers; a face name adds its own write after the colours.
    std::vector<std::string> withFace = Trace([] { SaveClockSettings("Arial"); });
    EXPECT_EQ(withFace[5], "W Clock/SavePosition=1");
    EXPECT_EQ(withFace[6], "W Colors/Numbers=8421504") << "X and Y stay with a saved position";
    EXPECT_EQ(withFace.back(), "W Clock/TypeFace=Arial");
}

TEST_F(Settings, AFreshFileListsTheKeysInWriteOrder) {
    ClockSettings = {1, 1, 1, 0, 1, 0, 1};
    SaveClockSettings("Arial");
    // TypeFace is written last of all, yet it stands under [Clock]: a new key goes into its
    // section, which is already there, ahead of the blank line and [Colors].
    EXPECT_EQ(dirs.Read("TIKWEL.INI"), "[Clock]\n"
                                       "Title=0\n"
                                       "3DNumbers=1\n"
                                       "Type=1\n"
                                       "Top=1\n"
                                       "ShowSeconds=1\n"
                                       "SavePosition=1\n"
                                       "TypeFace=Arial\n"
                                       "\n"
                                       "[Colors]\n"
                                       "Numbers=8421504\n"
                                       "Background=12632256\n"
                                       "Hilight=8421504\n"
                                       "Shadow=16777215\n"
                                       "TextHilight=16777215\n"
                                       "TextShadow=0\n"
                                       "FaceShadow=0\n"
                                       "FaceHilight=16777215\n"
                                       "Face=8421504\n"
                                       "HourMark=65535\n"
                                       "HourHand=255\n"
                                       "MinuteHand=16711680\n"
                                       "SecondHand=16777215\n");
}

// Saving does not copy the numbers: of the values tried, only 1 is written as 1. A FaceType of 0
// or 3 becomes 2, and a flag of 2 or -1 becomes 0.
TEST_F(Settings, ValueFormsOfTheWrittenKeys) {
    struct Case {
        BYTE FaceType;
        short Flag;
        const char* Type;
        const char* FlagText;
    };
    const Case cases[] = {{0, 0, "2", "0"}, {1, 1, "1", "1"}, {2, 2, "2", "0"}, {3, -1, "2", "0"}};
    for (const Case& c : cases) {
        ClockSettings = {c.FaceType, c.Flag, c.Flag, 0, c.Flag, c.Flag, c.Flag};
        SaveClockSettings(nullptr);
        char type[8], flag[8];
        GetPrivateProfileString("Clock", "Type", "", type, sizeof type, "TIKWEL.INI");
        EXPECT_STREQ(type, c.Type) << int(c.FaceType);
        for (const char* key : {"Title", "3DNumbers", "Top", "ShowSeconds", "SavePosition"}) {
            GetPrivateProfileString("Clock", key, "", flag, sizeof flag, "TIKWEL.INI");
            EXPECT_STREQ(flag, c.FlagText) << key << " from " << c.Flag;
        }
    }
}

TEST_F(Settings, UntickedSavePositionDropsOnlyThePosition) {
    dirs.Write("TIKWEL.INI", "[Clock]\nX=10\nY=20\nWidth=150\nHeight=120\nIcon=1\nIconX=3\n");
    ClockSettings = {1, 0, 0, 0, 0, 0, 0};
    SaveClockSettings(nullptr);
    // GetPrivateProfileInt returns the default 0x8000 for a missing key, while a surviving X or Y
    // would give 10 or 20.
    for (const char* gone : {"X", "Y"})
        EXPECT_EQ(GetPrivateProfileInt("Clock", gone, 0x8000, "TIKWEL.INI"), 0x8000u) << gone;
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Width", 100, "TIKWEL.INI"), 150u);
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Height", 100, "TIKWEL.INI"), 120u);
    EXPECT_EQ(GetPrivateProfileInt("Clock", "Icon", 0, "TIKWEL.INI"), 1u);
    EXPECT_EQ(GetPrivateProfileInt("Clock", "IconX", 0, "TIKWEL.INI"), 3u);
}

TEST_F(Settings, SavedSettingsLoadBackAsTheyWere) {
    // Except for SavePosition, the settings checked below differ from the defaults for a missing
    // key, for instance ThreeD 0 against 1, so they must come from the file.
    ClockSettings = {2, 1, 0, 0, 1, 1, 0};
    for (size_t i = 0; i < std::size(Colors); ++i)
        ClockColors.*Colors[i].Entry = COLORREF(0x010203 * (i + 1));
    SaveClockSettings("DejaVu Sans");
    TClockColors saved = ClockColors;
    ClockSettings = TClockSettings{};
    ClockColors = DefaultClockColors;
    std::strcpy(TypeFace, "x");
    LoadClockSettings();
    EXPECT_EQ(std::memcmp(&ClockColors, &saved, sizeof saved), 0);
    EXPECT_STREQ(TypeFace, "DejaVu Sans");
    EXPECT_EQ(ClockSettings.FaceType, 2);
    EXPECT_EQ(ClockSettings.StayOnTop, 1);
    EXPECT_EQ(ClockSettings.ShowSeconds, 0);
    EXPECT_EQ(ClockSettings.SavePosition, 1);
    EXPECT_EQ(ClockSettings.HasTitle, 1);
    EXPECT_EQ(ClockSettings.ThreeD, 0);
}

TEST_F(Settings, AReadOnlyFileKeepsTheSettingsInMemoryOnly) {
    const std::string before = "[Clock]\nTop=1\nShowSeconds=1\n";
    dirs.Write("TIKWEL.INI", before);
    ::chmod(dirs.Path("TIKWEL.INI").c_str(), 0444);
    ClockSettings = {2, 0, 0, 0, 0, 1, 1};
    ClockColors.Numbers = 255;
    // Nothing is undone when the file cannot be written: the name given still goes into TypeFace,
    // and ClockSettings and ClockColors keep their new values.
    SaveClockSettings("Arial");
    EXPECT_EQ(dirs.Read("TIKWEL.INI"), before);
    EXPECT_EQ(ClockSettings.FaceType, 2);
    EXPECT_EQ(ClockSettings.ShowSeconds, 0);
    EXPECT_EQ(ClockColors.Numbers, 255u);
    EXPECT_STREQ(TypeFace, "Arial");
}

} // namespace

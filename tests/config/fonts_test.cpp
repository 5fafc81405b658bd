// The font list of the configuration dialog: one entry per family of the
// system, named as its kind of font is named, and the stored face selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "config/configdriver.h"
#include "win/gdi/objects.h"
#include "win/toolkit/font.h"

namespace configtest {
namespace {

using Texts = std::vector<std::string>;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

struct Family {
    const char* Face;
    const char* Full;
    int Type;
};

ENUMLOGFONT LogFontOf(const Family& f) {
    ENUMLOGFONT font;
    std::snprintf(font.elfLogFont.lfFaceName, LF_FACESIZE, "%s", f.Face);
    std::snprintf(font.elfFullName, LF_FULLFACESIZE, "%s", f.Full);
    return font;
}

TEST_F(ConfigTest, AddFontsNamesTrueTypeByFullNameAndOthersByFace) {
    const Family families[] = {
        {"Zeta", "Zeta Sans Regular", TRUETYPE_FONTTYPE},
        {"Modern", "Modern Plotter Full", 0},
        {"Courier", "Courier Bitmap Full", RASTER_FONTTYPE},
        {"Printer", "Printer Device Full", DEVICE_FONTTYPE},
        {"Albion", "Albion Book", TRUETYPE_FONTTYPE},
    };
    Run([&](TScriptedConfig& d) {
        HWND list = GetDlgItem(d.HWindow, IdFontList);
        d.Send(IdFontList, LB_RESETCONTENT);
        for (const Family& f : families) {
            const ENUMLOGFONT font = LogFontOf(f);
            const NEWTEXTMETRIC metric;
            EXPECT_EQ(ADDFONTS(&font, &metric, f.Type, reinterpret_cast<LPARAM>(list)), 1)
                << "the enumeration must run to the end";
        }
        EXPECT_EQ(d.Entries(IdFontList),
                  (Texts{"Albion Book", "Courier", "Modern", "Printer", "Zeta Sans Regular"}));
        d.PressCancel();
    });
}

// What the dialog should list for the fonts the system has, by the same rule.
Texts SystemFamilies(HWND window) {
    Texts names;
    HDC dc = GetDC(window);
    EnumFontFamilies(
        dc, nullptr,
        [](const ENUMLOGFONT* font, const NEWTEXTMETRIC*, int type, LPARAM data) {
            auto* out = reinterpret_cast<Texts*>(data);
            out->emplace_back((type & TRUETYPE_FONTTYPE) ? font->elfFullName
                                                         : font->elfLogFont.lfFaceName);
            return 1;
        },
        reinterpret_cast<LPARAM>(&names));
    ReleaseDC(window, dc);
    return names;
}

TEST_F(ConfigTest, FontListHoldsEverySystemFamilyInAlphabeticalOrder) {
    Run([](TScriptedConfig& d) {
        Texts expected = SystemFamilies(d.HWindow);
        const Texts listed = d.Entries(IdFontList);
        ASSERT_FALSE(expected.empty()) << "the system reports no fonts";
        EXPECT_TRUE(std::is_sorted(
            listed.begin(), listed.end(),
            [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); }));
        Texts sortedListed = listed;
        std::sort(sortedListed.begin(), sortedListed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sortedListed, expected);
        d.PressCancel();
    });
}

// The family a face name gives when a program asks for a font by it.
std::string FamilyMadeFor(const char* face) {
    HFONT font = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_DONTCARE, face);
    const std::string family = win::toolkit::DescribeFont(win::gdi::ToolkitFontOf(font)).Family;
    DeleteObject(font);
    return family;
}

// Each family once, under a name that, chosen and saved, gives a font of
// exactly that family: no style names, no aliases for another family.
TEST_F(ConfigTest, EveryFontEntryChosenGivesTheFamilyItNames) {
    Texts entries;
    ClockSettings.FaceType = 2;
    Run([&](TScriptedConfig& d) {
        entries = d.Entries(IdFontList);
        d.PressCancel();
    });
    ASSERT_FALSE(entries.empty());
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        EXPECT_NE(Lower(entries[i]), Lower(entries[i + 1])) << "listed twice";
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i]);
        Run([&](TScriptedConfig& d) {
            d.Pick(IdFontList, int(i));
            d.PressOk();
        });
        ASSERT_EQ(TypeFace, entries[i]);
        EXPECT_EQ(Lower(FamilyMadeFor(TypeFace)), Lower(entries[i]));
    }
}

// The list's own rule for the stored face: the first entry after the first
// one that begins with it, case ignored, wrapping round to the first entry.
int FirstMatchAfterTheFirst(const Texts& entries, const std::string& face) {
    const std::string prefix = Lower(face);
    const int count = int(entries.size());
    for (int step = 1; step <= count; ++step) {
        const int i = step % count;
        if (Lower(entries[i]).rfind(prefix, 0) == 0)
            return i;
    }
    return LB_ERR;
}

TEST_F(ConfigTest, StoredFaceIsSelectedSearchingAfterTheFirstEntry) {
    Texts entries;
    ClockSettings.FaceType = 2;
    Run([&](TScriptedConfig& d) {
        entries = d.Entries(IdFontList);
        d.PressCancel();
    });
    ASSERT_GE(entries.size(), 2u) << "needs at least two font families";

    struct Case {
        std::string Face;
        int Expected;
    };
    std::vector<Case> cases = {
        {entries.back(), FirstMatchAfterTheFirst(entries, entries.back())},
        {Lower(entries[entries.size() / 2]),
         FirstMatchAfterTheFirst(entries, entries[entries.size() / 2])},
        {entries.front(), FirstMatchAfterTheFirst(entries, entries.front())},
        {"No Such Family At All", LB_ERR},
        // A hand-emptied "TypeFace=" begins every entry: the search, which
        // starts after the first entry, stops at the second.
        {"", 1},
    };
    // The first entry itself is found only when nothing after it matches.
    cases.push_back(
        {entries[0].substr(0, 1), FirstMatchAfterTheFirst(entries, entries[0].substr(0, 1))});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Face);
        std::snprintf(TypeFace, TypeFaceSize, "%s", c.Face.c_str());
        Run([&](TScriptedConfig& d) {
            EXPECT_EQ(d.Selected(IdFontList), c.Expected);
            d.PressOk();
        });
        // "Ok" saves the selected entry's name, or leaves the face alone.
        const std::string saved = c.Expected == LB_ERR ? c.Face : entries[c.Expected];
        EXPECT_EQ(TypeFace, saved);
        EXPECT_EQ(Profile(ClockSection, "TypeFace"),
                  c.Expected == LB_ERR ? std::string("<none>") : saved);
        WritePrivateProfileString(ClockSection, "TypeFace", nullptr, ProfileName);
    }
}

TEST_F(ConfigTest, FontListDisabledForAnalogKeepsItsSelectionForOk) {
    ClockSettings.FaceType = 2;
    std::string chosen;
    Run([&](TScriptedConfig& d) {
        const Texts entries = d.Entries(IdFontList);
        ASSERT_FALSE(entries.empty());
        const int last = int(entries.size()) - 1;
        d.Pick(IdFontList, last);
        chosen = entries[last];
        d.Click(IdAnalog);
        EXPECT_FALSE(d.FontListEnabled());
        EXPECT_EQ(d.Selected(IdFontList), last);
        d.PressOk();
    });
    EXPECT_EQ(ClockSettings.FaceType, 1);
    EXPECT_EQ(TypeFace, chosen);
    EXPECT_EQ(Profile(ClockSection, "TypeFace"), chosen);
}

} // namespace
} // namespace configtest

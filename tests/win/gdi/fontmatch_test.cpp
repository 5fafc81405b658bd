// What the toolkit's fonts are: the system font, the names fontconfig
// matches, the families the system has.
#include "textfixture.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

using namespace texttest;

namespace {

// The comparison is exact and case-sensitive, so a name must be spelt as FontFamilies() reports
// it.
bool HasFamily(const std::string& family) {
    for (const win::toolkit::FontFace& f : win::toolkit::FontFamilies())
        if (f.Family == family)
            return true;
    return false;
}

// fontconfig's own answer for a name, or "" when fc-match is not there.
std::string FcMatch(const std::string& name) {
    // The shell splits nothing inside the single quotes, so "MS Sans Serif" arrives as one
    // argument; a name must not hold a quote itself. The format prints the first family name with
    // no newline, so the output can be compared as it is.
    std::string command = "fc-match -f '%{family[0]}' '" + name + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    // popen starts a shell, so it succeeds even where fc-match is missing; the shell's complaint
    // is then discarded and the loop below reads nothing, which also gives "".
    if (!pipe)
        return "";
    char buffer[256] = {};
    std::string out;
    while (fgets(buffer, sizeof buffer, pipe))
        out += buffer;
    pclose(pipe);
    return out;
}

TEST_F(TextTest, TheSystemFontIsASansFontOfTheDefaultSize) {
    win::toolkit::ResolvedFont r = Resolved(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    EXPECT_EQ(r.PixelSize, win::toolkit::DefaultFontPixels);
    EXPECT_FALSE(r.Family.empty());
    // Looking for "Sans" alone would accept "DejaVu Sans Mono", so a monospaced name is ruled out
    // first.
    EXPECT_EQ(r.Family.find("Mono"), std::string::npos) << r.Family;
    EXPECT_NE(r.Family.find("Sans"), std::string::npos) << r.Family;
}

// Names that are no family on this system land where fontconfig sends them.
TEST_F(TextTest, FaceNamesAreMatchedThroughFontconfig) {
    if (FcMatch("Helvetica").empty())
        GTEST_SKIP() << "fc-match is not installed";
    for (const char* name : {"Helvetica", "helv", "MS Sans Serif", "Arial", "Times New Roman"}) {
        HFONT font = MakeFont(-20, name);
        // The expected family is asked for on the spot, so the test follows the machine's own
        // fontconfig setup.
        EXPECT_EQ(Resolved(font).Family, FcMatch(name)) << name;
        DeleteObject(font);
    }
}

TEST_F(TextTest, HelveticaLandsOnAMetricCompatibleSans) {
    if (!HasFamily("Liberation Sans"))
        GTEST_SKIP() << "fonts-liberation2 is not installed";
    HFONT font = MakeFont(-20, "Helvetica");
    // Liberation Sans, or Nimbus Sans where the URW fonts are installed too:
    // both have Helvetica's metrics.
    const std::set<std::string> substitutes = {"Liberation Sans", "Nimbus Sans", "Nimbus Sans L",
                                               "Arimo", "TeX Gyre Heros"};
    EXPECT_TRUE(substitutes.count(Resolved(font).Family)) << Resolved(font).Family;
    DeleteObject(font);
}

struct Enumerated {
    std::vector<std::string> Faces;
    std::vector<std::string> FullNames;
    std::vector<int> Types;
    // A count of faces is never -1, so by default Collect never ends the enumeration.
    int StopAfter = -1;
};

// The enumeration's callback: data carries the address of the caller's Enumerated, which must
// outlive the call. Returning 0 stops the enumeration. With StopAfter 1, the first call brings
// Faces to one entry and returns 0.
int Collect(const ENUMLOGFONT* font, const NEWTEXTMETRIC*, int type, LPARAM data) {
    auto* e = reinterpret_cast<Enumerated*>(data);
    e->Faces.push_back(font->elfLogFont.lfFaceName);
    e->FullNames.push_back(font->elfFullName);
    e->Types.push_back(type);
    return int(e->Faces.size()) == e->StopAfter ? 0 : 1;
}

TEST_F(TextTest, EnumFontFamiliesCallsOnceAFamily) {
    Enumerated all;
    EXPECT_EQ(EnumFontFamilies(Dc, nullptr, Collect, reinterpret_cast<LPARAM>(&all)), 1);
    // The set drops duplicates, so equal sizes mean no family was reported twice.
    std::set<std::string> unique(all.Faces.begin(), all.Faces.end());
    EXPECT_EQ(unique.size(), all.Faces.size());
    bool dejaVu = false;
    for (std::size_t i = 0; i < all.Faces.size(); ++i) {
        EXPECT_LT(all.Faces[i].size(), std::size_t(LF_FACESIZE));
        if (all.Faces[i] == "DejaVu Sans") {
            dejaVu = true;
            EXPECT_EQ(all.Types[i], TRUETYPE_FONTTYPE);
            EXPECT_EQ(all.FullNames[i], "DejaVu Sans");
        }
    }
    EXPECT_TRUE(dejaVu);

    Enumerated first;
    first.StopAfter = 1;
    // The result is the callback's last return value: 0 here, 1 for the full run above.
    EXPECT_EQ(EnumFontFamilies(Dc, nullptr, Collect, reinterpret_cast<LPARAM>(&first)), 0);
    EXPECT_EQ(first.Faces.size(), 1u);

    // A family: one call a style.
    Enumerated styles;
    // With a family named, the same face name comes back for each style, so repeats are expected
    // here.
    EnumFontFamilies(Dc, "DejaVu Sans", Collect, reinterpret_cast<LPARAM>(&styles));
    EXPECT_GE(styles.Faces.size(), 2u);
    for (const std::string& face : styles.Faces)
        EXPECT_EQ(face, "DejaVu Sans");
}

} // namespace

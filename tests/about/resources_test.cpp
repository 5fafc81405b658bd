// The program's resources as the layer reads them: the two dialog
// templates build into dialogs with every control, and the icon.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <set>
#include <string>

#include "config/configdialog.h"
#include "model/settings.h"
#include "win/owl/owl.h"
#include "win/user/dialogtemplate.h"
#include "win/windows.h"

namespace {

TEST(Resources, UnknownNamesAreNotFound) {
    EXPECT_EQ(win::FindDialogResource(400), nullptr);
    EXPECT_EQ(win::FindIconResource("clockicon"), nullptr);
    EXPECT_EQ(win::FindIconResource(nullptr), nullptr);
}

// Each template instantiates: every control with an id of its own is there,
// with its text.
struct BuildCase {
    int Resource;
    const char* Caption;
    std::vector<std::pair<int, const char*>> Controls; // id, text (null: not checked)
    friend void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.Resource; }
};

class TemplateBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(TemplateBuild, MakesTheDialogWithItsControls) {
    const BuildCase& c = GetParam();
    // 402 holds the colour bar, whose class its dialog object registers.
    TDialog* box = c.Resource == 402 ? new TConfigDialog(nullptr, 402, &ClockSettings)
                                     : new TDialog(nullptr, c.Resource);
    ASSERT_TRUE(box->Create());
    char text[64] = {};
    GetWindowText(box->HWindow, text, sizeof text);
    EXPECT_STREQ(text, c.Caption);
    for (auto [id, expected] : c.Controls) {
        HWND control = GetDlgItem(box->HWindow, id);
        ASSERT_NE(control, nullptr) << id;
        if (expected) {
            GetWindowText(control, text, sizeof text);
            EXPECT_STREQ(text, expected) << id;
        }
    }
    delete box;
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, TemplateBuild,
    ::testing::Values(
        BuildCase{401, "About Tickwell", {{101, "Tickwell"}, {100, "Version 2.2"}, {IDOK, "&Ok"}}},
        BuildCase{402,
                  "Tickwell Config",
                  {{IDOK, "&Ok"},
                   {IDCANCEL, "&Cancel"},
                   {301, "Analog"},
                   {302, "Digital"},
                   {304, "Stay on top"},
                   {305, "Show Seconds"},
                   {306, "Auto Load"},
                   {307, "Save Position"},
                   {308, "Has Title"},
                   {315, "3D Clock"},
                   {309, "Reset"},
                   {310, "Custom"},
                   {313, nullptr},
                   {316, nullptr}}}),
    [](const auto& info) { return "Dialog" + std::to_string(info.param.Resource); });

// Every control is a visible child, and the ids that name one are unique.
TEST(Resources, TemplateStyles) {
    const win::DialogTemplate* d = win::FindDialogResource(402);
    ASSERT_NE(d, nullptr);
    std::set<int> seen;
    for (const win::DialogItem& item : d->Items) {
        EXPECT_EQ(item.Style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE) << item.Id;
        if (item.Id == -1)
            continue;
        EXPECT_TRUE(seen.insert(item.Id).second) << item.Id;
    }
    EXPECT_EQ(seen.size(), 15u);
    EXPECT_EQ(d->Style, 0x80C000C0u);
    EXPECT_EQ(win::FindDialogResource(401)->Style, 0x80C80080u);
}

TEST(Resources, ClockIconIsARoundFaceOnATransparentSquare) {
    const win::IconImage* icon = win::FindIconResource("ClockIcon");
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(icon->Width, 32);
    ASSERT_EQ(icon->Height, 32);
    ASSERT_EQ(icon->Indices.size(), 32u * 32u);
    ASSERT_EQ(icon->Transparent.size(), 32u * 32u);
    auto at = [&](int x, int y) { return size_t(y * 32 + x); };
    // Corners are clear, the centre and the four edge midpoints are painted.
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
        EXPECT_TRUE(icon->Transparent[at(x, y)]) << x << "," << y;
    for (auto [x, y] : {std::pair{16, 16}, {16, 0}, {0, 16}, {31, 16}, {16, 31}})
        EXPECT_FALSE(icon->Transparent[at(x, y)]) << x << "," << y;
    std::set<int> colours;
    for (size_t i = 0; i < icon->Indices.size(); ++i) {
        ASSERT_LT(icon->Indices[i], 16);
        if (!icon->Transparent[i])
            colours.insert(icon->Indices[i]);
    }
    EXPECT_GE(colours.size(), 3u); // a face, its rim and hands at the least
    // The standard VGA colours: black first, white last, light grey at 7.
    EXPECT_EQ(icon->Palette[0], 0x000000u);
    EXPECT_EQ(icon->Palette[7], 0xC0C0C0u);
    EXPECT_EQ(icon->Palette[15], 0xFFFFFFu);
    // The icon loads as a window class icon.
    EXPECT_NE(LoadIcon(GetCurrentInstance(), "ClockIcon"), nullptr);
}

} // namespace

// The configuration dialog, driven through its controls while it runs
// modally.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "autoload/autoload.h"
#include "config/configdriver.h"
#include "win/commdlg/commdlg.h"
#include "win/toolkit/accessible.h"
#include "win/user/accessible.h"

namespace configtest {
namespace {

using Texts = std::vector<std::string>;

// Cases print as their names in test listings, not as raw bytes.
template <typename T>
    requires requires(const T& c) { c.Name; }
// The constraint limits this to case types with a Name, so other types keep their own printing.
// ColorCase has no Name and brings its own PrintTo.
void PrintTo(const T& c, std::ostream* os) {
    *os << c.Name;
}

// The order counts as much as the texts: lists are compared whole, and the ColorCase table below
// addresses the entries by position.
const Texts AnalogPlain = {"Background", "Border Hilight", "Border Shadow", "Face",
                           "Hour Mark",  "Hour Hand",      "Minute Hand",   "Second Hand"};
const Texts DigitalPlain = {"Numbers", "Background", "Border Hilight", "Border Shadow"};

// Takes the base list by value, so the plain list stays as it is. The additions go to the end: 8
// analog entries become 10, 4 digital ones become 6.
Texts With(Texts texts, std::initializer_list<const char*> more) {
    texts.insert(texts.end(), more.begin(), more.end());
    return texts;
}
// Built when the program starts, in the order of definition, so AnalogPlain has to stay above this
// line.
const Texts Analog3D = With(AnalogPlain, {"Face Hilight", "Face Shadow"});
const Texts Digital3D = With(DigitalPlain, {"Numbers Hilight", "Numbers Shadow"});

// --- opening

struct OpeningCase {
    const char* Name;
    BYTE FaceType;
    short ThreeD;
    // Which face button is expected to be checked; the other button and the font list are expected
    // to be the opposite.
    bool Analog;
    Texts Entries;
};

class Opening : public ConfigTest, public ::testing::WithParamInterface<OpeningCase> {};

// The globals are set before Run because the dialog takes its starting state from them. The checks
// then run inside the callback, while the dialog is open, and the callback ends it by pressing a
// button.
TEST_P(Opening, ListsTheFaceColoursWithNothingSelectedAndABlackBar) {
    const OpeningCase& c = GetParam();
    ClockSettings.FaceType = c.FaceType;
    ClockSettings.ThreeD = c.ThreeD;
    ClockColors = DistinctColors();
    Run([&](TScriptedConfig& d) {
        EXPECT_EQ(d.Checked(IdAnalog), c.Analog);
        EXPECT_EQ(d.Checked(IdDigital), !c.Analog);
        EXPECT_EQ(d.FontListEnabled(), !c.Analog);
        EXPECT_EQ(d.Entries(IdColorList), c.Entries);
        // LB_ERR is the list box's answer when no entry is selected.
        EXPECT_EQ(d.Selected(IdColorList), LB_ERR);
        EXPECT_EQ(d.ColorBar->GetColor(), 0u);
        const RECT bar = d.BarRect();
        // Keeps the three sampled points apart: at a width of 3 they lie at x = 1, 0 and 2, while
        // at 2 the middle and the right edge would be the same pixel.
        ASSERT_GT(bar.right, 2);
        ASSERT_GT(bar.bottom, 2);
        EXPECT_EQ(d.BarPixel(bar.right / 2, bar.bottom / 2), 0u);
        // The corners show that the fill reaches the edges of the bar, with no frame of another
        // colour around it.
        EXPECT_EQ(d.BarPixel(0, 0), 0u);
        EXPECT_EQ(d.BarPixel(bar.right - 1, bar.bottom - 1), 0u);
        d.PressCancel();
    });
}

// The last argument names each instance after its case. Such names must be unique within the suite
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faces, Opening,
                         ::testing::Values(OpeningCase{"Analog3D", 1, 1, true, Analog3D},
                                           OpeningCase{"AnalogFlat", 1, 0, true, AnalogPlain},
                                           OpeningCase{"Digital3D", 2, 1, false, Digital3D},
                                           OpeningCase{"DigitalFlat", 2, 0, false, DigitalPlain},
                                           // A hand-edited "Type" is shown as the digital face,
                                           // which is what the rest of the dialog takes it for.
                                           OpeningCase{"UnknownType", 7, 1, false, Digital3D}),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- the six options: each box is the one field, both ways

struct OptionCase {
    const char* Name;
    // A pointer to member lets one test body set and read whichever field the case names, as
    // ClockSettings.*Field.
    short TClockSettings::*Field;
    int Id;
};

// Serves both as the cases of the Option tests and as the list of boxes that each of them, and the
// cancel test at the end, goes through. A row added here is covered by all of them.
const OptionCase Options[] = {
    {"StayOnTop", &TClockSettings::StayOnTop, IdStayOnTop},
    {"ShowSeconds", &TClockSettings::ShowSeconds, IdShowSeconds},
    {"AutoLoad", &TClockSettings::AutoLoad, IdAutoLoad},
    {"SavePosition", &TClockSettings::SavePosition, IdSavePosition},
    {"HasTitle", &TClockSettings::HasTitle, IdHasTitle},
    {"ThreeD", &TClockSettings::ThreeD, Id3D},
};

// Clears only the fields in the table; FaceType and the rest of the settings stay as they are.
void ClearOptions() {
    for (const OptionCase& o : Options)
        ClockSettings.*o.Field = 0;
}

class Option : public ConfigTest, public ::testing::WithParamInterface<OptionCase> {};

// Two dialogs in a row: the first checks the way from field to box, the second the way from box to
// field. Looking at all the boxes each time catches two options that are wired to each other's
// field.
TEST_P(Option, ShowsOnlyItsOwnFieldAndStoresOnlyIntoIt) {
    const OptionCase& c = GetParam();
    ClearOptions();
    ClockSettings.*c.Field = 1;
    Run([&](TScriptedConfig& d) {
        for (const OptionCase& o : Options)
            EXPECT_EQ(d.Checked(o.Id), o.Id == c.Id) << o.Name;
        d.PressCancel();
    });

    // Every option starts at 0 again, so the single click below turns on exactly one box.
    ClearOptions();
    EXPECT_EQ(Run([&](TScriptedConfig& d) {
                  d.Click(c.Id);
                  d.PressOk();
              }),
              IDOK);
    for (const OptionCase& o : Options)
        EXPECT_EQ(ClockSettings.*o.Field, o.Id == c.Id ? 1 : 0) << o.Name;
}

// A value from a hand-edited file is on for the whole program: the box
// shows it checked and "Ok" stores it back as a plain 1.
TEST_P(Option, TakesAnyNonZeroValueAsOn) {
    const OptionCase& c = GetParam();
    ClearOptions();
    // 2 is neither 0 nor 1: a dialog that compared with 1 would show the box cleared, and one that
    // left the field alone on Ok would fail the last check.
    ClockSettings.*c.Field = 2;
    Run([&](TScriptedConfig& d) {
        EXPECT_TRUE(d.Checked(c.Id));
        d.PressOk();
    });
    EXPECT_EQ(ClockSettings.*c.Field, 1);
}

INSTANTIATE_TEST_SUITE_P(Boxes, Option, ::testing::ValuesIn(Options),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- the colour list: every position shows its own working colour

struct ColorCase {
    BYTE FaceType;
    int Position;
    const char* Text;
    COLORREF TClockColors::*Color;
    // Prints a case as, for example, "analog 3 Face". This suite has no name generator, so this
    // text is what tells its numbered instances apart.
    friend void PrintTo(const ColorCase& c, std::ostream* os) {
        *os << (c.FaceType == 1 ? "analog " : "digital ") << c.Position << " " << c.Text;
    }
};

class ColorEntry : public ConfigTest, public ::testing::WithParamInterface<ColorCase> {};

// Positions 8 and 9 of the analog face and 4 and 5 of the digital one exist only with the 3D
// option on. The test does not set it, so it relies on the state that ConfigTest starts from.
TEST_P(ColorEntry, SelectingItShowsItsWorkingColour) {
    const ColorCase& c = GetParam();
    ClockSettings.FaceType = c.FaceType;
    ClockColors = DistinctColors();
    Run([&](TScriptedConfig& d) {
        const Texts entries = d.Entries(IdColorList);
        // Checked before indexing: a list that is too short must fail here and not read past its
        // end.
        ASSERT_LT(size_t(c.Position), entries.size());
        EXPECT_EQ(entries[c.Position], c.Text);
        d.Pick(IdColorList, c.Position);
        EXPECT_EQ(d.ColorBar->GetColor(), ClockColors.*c.Color);
        const RECT bar = d.BarRect();
        // The getter gives the colour the bar holds, the pixel the one it has painted; a bar that
        // was set but not redrawn would differ here.
        EXPECT_EQ(d.BarPixel(bar.right / 2, bar.bottom / 2), ClockColors.*c.Color);
        d.PressCancel();
    });
}

// The same position stands for different fields on the two faces: 1 is Hilight on the analog face
// and Background on the digital one. That is why each case carries its face type.
INSTANTIATE_TEST_SUITE_P(
    Positions, ColorEntry,
    ::testing::Values(ColorCase{1, 0, "Background", &TClockColors::Background},
                      ColorCase{1, 1, "Border Hilight", &TClockColors::Hilight},
                      ColorCase{1, 2, "Border Shadow", &TClockColors::Shadow},
                      ColorCase{1, 3, "Face", &TClockColors::Face},
                      ColorCase{1, 4, "Hour Mark", &TClockColors::HourMark},
                      ColorCase{1, 5, "Hour Hand", &TClockColors::HourHand},
                      ColorCase{1, 6, "Minute Hand", &TClockColors::MinuteHand},
                      ColorCase{1, 7, "Second Hand", &TClockColors::SecondHand},
                      ColorCase{1, 8, "Face Hilight", &TClockColors::FaceHilight},
                      ColorCase{1, 9, "Face Shadow", &TClockColors::FaceShadow},
                      ColorCase{2, 0, "Numbers", &TClockColors::Numbers},
                      ColorCase{2, 1, "Background", &TClockColors::Background},
                      ColorCase{2, 2, "Border Hilight", &TClockColors::Hilight},
                      ColorCase{2, 3, "Border Shadow", &TClockColors::Shadow},
                      ColorCase{2, 4, "Numbers Hilight", &TClockColors::TextHilight},
                      ColorCase{2, 5, "Numbers Shadow", &TClockColors::TextShadow}));

TEST_F(ConfigTest, ColourListAnswersOnlyASelectionChange) {
    ClockColors = DistinctColors();
    Run([&](TScriptedConfig& d) {
        // LB_SETCURSEL moves the selection without notifying the dialog, so the bar is still black
        // and each notification can be sent by hand.
        d.Send(IdColorList, LB_SETCURSEL, 0);
        for (UINT code : {2u /* double click */, 4u /* focus */, 5u /* focus lost */})
            Notify(d.HWindow, IdColorList, code);
        // Entry 0 is selected by now, so a handler that answered one of these codes would have
        // coloured the bar.
        EXPECT_EQ(d.ColorBar->GetColor(), 0u);
        Notify(d.HWindow, IdColorList, LBN_SELCHANGE);
        // Background is entry 0 of the analog list only; on the digital face it would be Numbers.
        EXPECT_EQ(d.ColorBar->GetColor(), ClockColors.Background);
        d.PressCancel();
    });
}

// --- "3D Clock" adds and removes the face's pair at the end

struct ThreeDCase {
    const char* Name;
    BYTE FaceType;
    // The entries expected with the 3D option off; Full is the same list with the pair at its end.
    Texts Flat;
    Texts Full;
};

class ThreeD : public ConfigTest, public ::testing::WithParamInterface<ThreeDCase> {};

// Starts with 3D on, so each click alternates between the full and the flat list, starting with
// the flat one.
TEST_P(ThreeD, TogglingRemovesAndAppendsThePair) {
    const ThreeDCase& c = GetParam();
    ClockSettings.FaceType = c.FaceType;
    ClockSettings.ThreeD = 1;
    Run([&](TScriptedConfig& d) {
        EXPECT_EQ(d.Entries(IdColorList), c.Full);
        d.Click(Id3D);
        EXPECT_EQ(d.Entries(IdColorList), c.Flat);
        d.Click(Id3D);
        EXPECT_EQ(d.Entries(IdColorList), c.Full);

        // A selection on the pair goes with it; one elsewhere stays.
        d.Pick(IdColorList, int(c.Full.size()) - 1);
        // On the analog face entry 9 was picked and only 0 to 7 remain, so the selection has
        // nothing left to point at.
        d.Click(Id3D);
        EXPECT_EQ(d.Selected(IdColorList), LB_ERR);
        // Turns 3D on again so that the next click removes the pair once more, this time with
        // entry 1 selected. Since the pair sits at the end, index 1 keeps its meaning.
        d.Click(Id3D);
        d.Pick(IdColorList, 1);
        d.Click(Id3D);
        EXPECT_EQ(d.Selected(IdColorList), 1);
        d.PressCancel();
    });
}

INSTANTIATE_TEST_SUITE_P(Faces, ThreeD,
                         ::testing::Values(ThreeDCase{"Analog", 1, AnalogPlain, Analog3D},
                                           ThreeDCase{"Digital", 2, DigitalPlain, Digital3D}),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- the face buttons rebuild the list on every click

struct FaceClickCase {
    const char* Name;
    BYTE FaceType;
    int Button;
    bool FontsEnabled;
    Texts Entries;
};

class FaceClick : public ConfigTest, public ::testing::WithParamInterface<FaceClickCase> {};

// The cases that click the button already checked matter as much as the switches: they too must
// rebuild the list and lose the selection.
TEST_P(FaceClick, RebuildsTheListClearsTheSelectionAndKeepsTheBar) {
    const FaceClickCase& c = GetParam();
    ClockSettings.FaceType = c.FaceType;
    ClockColors = DistinctColors();
    Run([&](TScriptedConfig& d) {
        // Position 2 exists on both faces, so every case starts with a selection to lose and a
        // colour in the bar.
        d.Pick(IdColorList, 2);
        // Taken before the click, because afterwards no entry is selected that the bar's colour
        // could be traced back to.
        const COLORREF shown = d.ColorBar->GetColor();
        d.Click(c.Button);
        EXPECT_EQ(d.Entries(IdColorList), c.Entries);
        EXPECT_EQ(d.Selected(IdColorList), LB_ERR);
        EXPECT_EQ(d.FontListEnabled(), c.FontsEnabled);
        EXPECT_EQ(d.ColorBar->GetColor(), shown);
        d.PressCancel();
    });
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, FaceClick,
    ::testing::Values(FaceClickCase{"DigitalAgain", 2, IdDigital, true, Digital3D},
                      FaceClickCase{"AnalogAgain", 1, IdAnalog, false, Analog3D},
                      FaceClickCase{"AnalogToDigital", 1, IdDigital, true, Digital3D},
                      FaceClickCase{"DigitalToAnalog", 2, IdAnalog, false, Analog3D}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ConfigTest, OkStoresTheCheckedFace) {
    ClockSettings.FaceType = 1;
    Run([](TScriptedConfig& d) {
        d.Click(IdDigital);
        d.PressOk();
    });
    EXPECT_EQ(ClockSettings.FaceType, 2);
    EXPECT_EQ(Profile(ClockSection, "Type"), "2");

    // Starts from the digital face that the first dialog stored, so this run checks the way back
    // and depends on the one above.
    Run([](TScriptedConfig& d) {
        d.Click(IdAnalog);
        d.PressOk();
    });
    EXPECT_EQ(ClockSettings.FaceType, 1);
    EXPECT_EQ(Profile(ClockSection, "Type"), "1");
}

TEST_F(ConfigTest, OkWithNeitherFaceCheckedKeepsTheFace) {
    ClockSettings.FaceType = 1;
    Run([](TScriptedConfig& d) {
        // BM_SETCHECK changes the button without a click notification, so both buttons can be
        // cleared without the dialog acting on it.
        d.Send(IdAnalog, BM_SETCHECK, 0);
        d.Send(IdDigital, BM_SETCHECK, 0);
        d.PressOk();
    });
    EXPECT_EQ(ClockSettings.FaceType, 1);
    // The key is still written, with the face that was kept.
    EXPECT_EQ(Profile(ClockSection, "Type"), "1");
}

// --- "Reset"

struct ResetCase {
    const char* Name;
    BYTE FaceType;
    const char* FirstEntry;
    // The default colour of FirstEntry, which the bar is expected to show after the reset.
    COLORREF Shown;
};

class Reset : public ConfigTest, public ::testing::WithParamInterface<ResetCase> {};

// Reset works on WorkColors, the dialog's own copy. ClockColors is compared twice, while the
// dialog is open and after Cancel, to show that neither step reaches it.
TEST_P(Reset, RestoresTheDefaultsInTheDialogOnly) {
    const ResetCase& c = GetParam();
    ClockSettings.FaceType = c.FaceType;
    ClockColors = DistinctColors();
    Run([&](TScriptedConfig& d) {
        // Any entry but 0, so that finding entry 0 selected afterwards proves that Reset moved the
        // selection.
        d.Pick(IdColorList, 3);
        d.Click(IdReset);
        EXPECT_EQ(ColorList(d.WorkColors), ColorList(DefaultClockColors));
        EXPECT_EQ(d.Selected(IdColorList), 0);
        EXPECT_EQ(d.Entries(IdColorList).at(0), c.FirstEntry);
        EXPECT_EQ(d.ColorBar->GetColor(), c.Shown);
        const RECT bar = d.BarRect();
        EXPECT_EQ(d.BarPixel(bar.right / 2, bar.bottom / 2), c.Shown);
        EXPECT_EQ(ColorList(ClockColors), ColorList(DistinctColors()));
        d.PressCancel();
    });
    EXPECT_EQ(ColorList(ClockColors), ColorList(DistinctColors()));
}

INSTANTIATE_TEST_SUITE_P(Faces, Reset,
                         ::testing::Values(ResetCase{"Analog", 1, "Background", 0xC0C0C0},
                                           ResetCase{"Digital", 2, "Numbers", 0x808080}),
                         [](const auto& info) { return std::string(info.param.Name); });

// --- "Custom": the colour chooser answered by the test instead of a person

struct Chooser {
    // Copies of the structure as the dialog passed it, one for each call. The copied lpCustColors
    // still points into the caller's array, so the colours themselves are kept in CustomSeen.
    static inline std::vector<CHOOSECOLOR> Calls;
    static inline std::vector<std::vector<COLORREF>> CustomSeen;
    static inline COLORREF Answer = 0;
    // FALSE stands for a chooser that was cancelled.
    static inline BOOL Result = TRUE;

    // The hook is a plain function pointer and can capture nothing, so it talks to the tests
    // through the static members. It records its input first and only then overwrites it; the
    // other way round the tests would see the hook's own values.
    static BOOL Hook(CHOOSECOLOR* cc) {
        Calls.push_back(*cc);
        CustomSeen.emplace_back(cc->lpCustColors, cc->lpCustColors + 16);
        // Whatever the chooser does to the custom colours must not outlive
        // this call.
        for (int i = 0; i < 16; ++i)
            cc->lpCustColors[i] = 0x123456 + i;
        // Filled in for a cancelled chooser too, so a dialog that used the colour without looking
        // at the return value would be caught.
        cc->rgbResult = Answer;
        return Result;
    }
};

class Custom : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        // The statics outlive each test, so calls and answers left by the previous one have to go
        // before the hook is set.
        Chooser::Calls.clear();
        Chooser::CustomSeen.clear();
        // COLORREF holds red in its lowest byte, so this is pure red.
        Chooser::Answer = 0x0000FF;
        Chooser::Result = TRUE;
        win::commdlg::SetChooseColorHook(&Chooser::Hook);
    }
    void TearDown() override {
        // Taken out before the base class cleans up, so that a later test outside this fixture
        // does not get the scripted answers.
        win::commdlg::SetChooseColorHook(nullptr);
        ConfigTest::TearDown();
    }
};

TEST_F(Custom, RedOnBorderShadowChangesOnlyShadow) {
    ClockSettings.FaceType = 2;
    const TClockColors before = ClockColors;
    HWND dialogWindow = nullptr;
    Run([&](TScriptedConfig& d) {
        // Kept for the owner check after Run, when the dialog is gone and d can no longer be
        // asked.
        dialogWindow = d.HWindow;
        d.Pick(IdColorList, 3);
        ASSERT_EQ(d.Entries(IdColorList).at(3), "Border Shadow");
        d.Click(IdCustom);

        // Starting from a copy of all the colours and changing one field makes the comparison fail
        // if any other colour moved as well.
        TClockColors expected = before;
        expected.Shadow = 0x0000FF;
        EXPECT_EQ(ColorList(d.WorkColors), ColorList(expected));
        EXPECT_EQ(ColorList(ClockColors), ColorList(before)) << "changed before Ok";
        EXPECT_EQ(d.ColorBar->GetColor(), 0x0000FFu);
        const RECT bar = d.BarRect();
        EXPECT_EQ(d.BarPixel(bar.right / 2, bar.bottom / 2), 0x0000FFu);
        d.PressOk();
    });

    // Checked after the dialog, on the recorded copy; an empty list must stop the test before
    // Calls[0] is read.
    ASSERT_EQ(Chooser::Calls.size(), 1u);
    const CHOOSECOLOR& cc = Chooser::Calls[0];
    EXPECT_EQ(cc.lStructSize, sizeof(CHOOSECOLOR));
    EXPECT_EQ(cc.hwndOwner, dialogWindow);
    EXPECT_EQ(cc.hInstance, nullptr);
    // The hook made its copy before writing the answer, so this is the colour the dialog passed in
    // and not the red it got back.
    EXPECT_EQ(cc.rgbResult, before.Shadow) << "opens on the bar's colour";
    // CC_RGBINIT makes the chooser start on rgbResult; without it that colour would be ignored.
    // CC_FULLOPEN shows the custom colour part from the beginning.
    EXPECT_EQ(cc.Flags, CC_RGBINIT | CC_FULLOPEN);
    EXPECT_EQ(cc.lCustData, 0);
    EXPECT_EQ(cc.lpfnHook, nullptr);
    EXPECT_EQ(cc.lpTemplateName, nullptr);
    EXPECT_EQ(Chooser::CustomSeen[0], std::vector<COLORREF>(16, 0xFFFFFF));

    TClockColors expected = before;
    expected.Shadow = 0x0000FF;
    EXPECT_EQ(ColorList(ClockColors), ColorList(expected));
    // 0x0000FF in decimal.
    EXPECT_EQ(Profile(ColorsSection, "Shadow"), "255");
}

TEST_F(Custom, WithoutSelectionOnlyTheBarTakesTheChoice) {
    ClockSettings.FaceType = 2;
    ClockColors = DistinctColors();
    Run([&](TScriptedConfig& d) {
        // Gives the bar a known colour, Background on the digital face, for the first chooser to
        // open on.
        d.Pick(IdColorList, 1);
        d.Click(IdDigital); // clears the selection, the bar keeps Background
        ASSERT_EQ(d.Selected(IdColorList), LB_ERR);
        d.Click(IdCustom);
        // The first click got red. With another answer for the second, the two calls can be told
        // apart: it has to open on red and leave green in the bar.
        Chooser::Answer = 0x00FF00;
        d.Click(IdCustom);
        // With no entry selected there is no field to store into, so two accepted choices leave
        // all the working colours alone.
        EXPECT_EQ(ColorList(d.WorkColors), ColorList(DistinctColors()));
        EXPECT_EQ(d.ColorBar->GetColor(), 0x00FF00u);
        d.PressCancel();
    });
    ASSERT_EQ(Chooser::Calls.size(), 2u);
    EXPECT_EQ(Chooser::Calls[0].rgbResult, DistinctColors().Background);
    EXPECT_EQ(Chooser::Calls[1].rgbResult, 0x0000FFu) << "opens on the last choice";
    // Made afresh on each click.
    EXPECT_EQ(Chooser::CustomSeen[1], std::vector<COLORREF>(16, 0xFFFFFF));
}

// A screen reader reads each colour entry with the colour it holds, and
// hears the change when Custom or Reset changes it; the list shows names.
TEST_F(Custom, EachColourEntryIsReadWithItsColour) {
    ClockSettings.FaceType = 2;
    ClockColors = DefaultClockColors;
    // Asks for the accessible name of the entry, which differs from the list text: "Background" is
    // shown, "Background, light grey" is read.
    auto spoken = [](TScriptedConfig& d, int i) {
        return win::toolkit::AccessibleListItemNameForTest(GetDlgItem(d.HWindow, IdColorList), i);
    };
    Run([&](TScriptedConfig& d) {
        const struct {
            int Entry;
            const char* Spoken;
        } opened[] = {{0, "Numbers, grey"}, {1, "Background, light grey"}};
        for (const auto& e : opened)
            EXPECT_EQ(spoken(d, e.Entry), e.Spoken);
        EXPECT_EQ(d.Entries(IdColorList).at(1), "Background") << "the list shows the name alone";

        d.Pick(IdColorList, 3);
        d.Click(IdCustom); // red
        EXPECT_EQ(spoken(d, 3), "Border Shadow, red");
        d.Click(IdReset);
        // The colour's name is worked out from the default value, so the expectation follows if
        // that default changes.
        EXPECT_EQ(spoken(d, 3),
                  "Border Shadow, " + win::user::AccessibleColorName(DefaultClockColors.Shadow));
        // Entry 0 was Numbers until now, so a spoken name left over from the digital list would
        // show here.
        d.Click(IdAnalog); // the analog face's entries, with their colours
        EXPECT_EQ(spoken(d, 0), "Background, light grey");
        d.PressCancel();
    });
}

TEST_F(Custom, CancelledChangesNothing) {
    ClockSettings.FaceType = 1;
    ClockColors = DistinctColors();
    // The answer is still red and the hook still writes it; only the return value tells the dialog
    // to drop it.
    Chooser::Result = FALSE;
    Run([&](TScriptedConfig& d) {
        d.Pick(IdColorList, 0);
        d.Click(IdCustom);
        EXPECT_EQ(ColorList(d.WorkColors), ColorList(DistinctColors()));
        EXPECT_EQ(d.ColorBar->GetColor(), DistinctColors().Background);
        d.PressCancel();
    });
    // Shows that the chooser really opened, since a button that did nothing would pass the checks
    // above as well.
    EXPECT_EQ(Chooser::Calls.size(), 1u);
}

// --- "Ok" and "Cancel" against the files

TEST_F(ConfigTest, OkWithoutSavePositionDeletesXAndY) {
    // The first pair gives the list its type, which lets the others be written as plain braces.
    for (auto [key, value] :
         {std::pair{"X", "10"}, {"Y", "20"}, {"Width", "150"}, {"Height", "120"}})
        WritePrivateProfileString(ClockSection, key, value, ProfileName);
    ClockSettings.SavePosition = 1;
    Run([](TScriptedConfig& d) {
        // The option starts at 1, so this click turns it off.
        d.Click(IdSavePosition);
        d.PressOk();
    });
    EXPECT_EQ(ClockSettings.SavePosition, 0);
    EXPECT_EQ(Profile(ClockSection, "SavePosition"), "0");
    EXPECT_EQ(Profile(ClockSection, "X"), "<none>");
    EXPECT_EQ(Profile(ClockSection, "Y"), "<none>");
    EXPECT_EQ(Profile(ClockSection, "Width"), "150");
    EXPECT_EQ(Profile(ClockSection, "Height"), "120");
}

TEST_F(ConfigTest, OkPutsTheProgramIntoTheLoadLineAndTakesItOut) {
    char fileName[ProgramFileNameSize];
    ProgramFileName(fileName, GetCurrentInstance());
    // Upper-cased because ProgramFileName gives its name in upper case while the line keeps the
    // path as it is spelled. Reads at most 499 characters, enough for the short line used here.
    auto loadLine = [] {
        char line[500] = {};
        GetProfileString("windows", "load", "", line, sizeof line);
        std::string upper = line;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        return upper;
    };
    // Another program's entry, which has to survive both the adding and the removing.
    WriteProfileString("windows", "load", "other.exe");
    ClockSettings.AutoLoad = 0;

    Run([](TScriptedConfig& d) {
        d.Click(IdAutoLoad);
        d.PressOk();
    });
    EXPECT_EQ(ClockSettings.AutoLoad, 1);
    EXPECT_NE(loadLine().find(fileName), std::string::npos) << loadLine();
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the line still begins with the other program.
    EXPECT_EQ(loadLine().rfind("OTHER.EXE", 0), 0u);

    // The option is 1 after the first dialog, so the same click now takes the program out again.
    Run([](TScriptedConfig& d) {
        d.Click(IdAutoLoad);
        d.PressOk();
    });
    EXPECT_EQ(ClockSettings.AutoLoad, 0);
    // Compared whole: a separator left behind by the removed entry would fail.
    EXPECT_EQ(loadLine(), "OTHER.EXE");
}

// Enter presses the default button "Ok", Esc cancels without storing.
struct KeyCase {
    const char* Name;
    UINT Key;
    int Result;
    // The case starts on face 1 and clicks Digital, so 2 means that the choice was stored and 1
    // that it was dropped.
    BYTE FaceAfter;
};

class EndingKey : public ConfigTest, public ::testing::WithParamInterface<KeyCase> {};

// The callback presses no button of its own; the queued key has to end the dialog, and Run returns
// the result that the matching button would give.
TEST_P(EndingKey, EndsTheDialogAsItsButtonWould) {
    const KeyCase& c = GetParam();
    ClockSettings.FaceType = 1;
    EXPECT_EQ(Run([&](TScriptedConfig& d) {
                  d.Click(IdDigital);
                  // The key reaches the control with the focus, through the queue.
                  HWND focus = GetFocus();
                  // Posted and not sent: a sent message would go straight to the control and
                  // bypass the message loop, where a dialog turns Enter and Esc into its buttons.
                  PostMessage(focus ? focus : GetDlgItem(d.HWindow, IdDigital), WM_KEYDOWN, c.Key,
                              0);
              }),
              c.Result);
    EXPECT_EQ(ClockSettings.FaceType, c.FaceAfter);
    // The test writes no "Type" itself, so after Esc the key must still be missing.
    EXPECT_EQ(Profile(ClockSection, "Type"), c.Result == IDOK ? "2" : "<none>");
}

INSTANTIATE_TEST_SUITE_P(Keys, EndingKey,
                         ::testing::Values(KeyCase{"Enter", win::ctl::VK_RETURN, IDOK, 2},
                                           KeyCase{"Esc", win::ctl::VK_ESCAPE, IDCANCEL, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Every control touched, then "Cancel": nothing in memory and no file may
// change, whether the files were there before or not.
class CancelAfterEverything : public Custom, public ::testing::WithParamInterface<bool> {};

TEST_P(CancelAfterEverything, ChangesNothingAndWritesNothing) {
    const bool filesExist = GetParam();
    ClockSettings.FaceType = 1;
    ClockColors = DistinctColors();
    // A value that picking a font would replace, so that a change to TypeFace before Ok shows up.
    std::snprintf(TypeFace, TypeFaceSize, "%s", "NoSuchFamilyHere");
    if (filesExist) {
        WritePrivateProfileString(ClockSection, "Type", "1", ProfileName);
        WritePrivateProfileString(ClockSection, "X", "10", ProfileName);
        WriteProfileString("windows", "load", "other.exe");
    }
    // The texts are read after the keys above are written, so they are the state that Cancel has
    // to preserve.
    const std::string iniBefore = FileText(ProfileName);
    const std::string winIniBefore = FileText("WIN.INI");
    const TClockSettings settingsBefore = ClockSettings;

    EXPECT_EQ(Run([](TScriptedConfig& d) {
                  // Comes first because the font list is enabled only for the digital face.
                  d.Click(IdDigital);
                  for (const OptionCase& o : Options)
                      d.Click(o.Id);
                  // The list may be empty where no fonts are found; then there is nothing to pick
                  // and the step is left out.
                  if (d.Send(IdFontList, LB_GETCOUNT) > 0)
                      d.Pick(IdFontList, 0);
                  // Background on the digital face turns red here, then Reset puts every working
                  // colour back to its default.
                  d.Pick(IdColorList, 1);
                  d.Click(IdCustom);
                  d.Click(IdReset);
                  d.Click(IdAnalog);
                  // The analog click cleared the selection, so an entry is picked again. The red
                  // it gets, Border Shadow this time, is still pending when Cancel is pressed.
                  d.Pick(IdColorList, 2);
                  d.Click(IdCustom);
                  d.PressCancel();
              }),
              IDCANCEL);

    EXPECT_EQ(SettingsList(ClockSettings), SettingsList(settingsBefore));
    EXPECT_EQ(ColorList(ClockColors), ColorList(DistinctColors()));
    EXPECT_STREQ(TypeFace, "NoSuchFamilyHere");
    // Checked apart from the text, so that a file created by the dialog is noticed even if it
    // holds nothing.
    EXPECT_EQ(FileExists(ProfileName), filesExist);
    EXPECT_EQ(FileExists("WIN.INI"), filesExist);
    EXPECT_EQ(FileText(ProfileName), iniBefore);
    EXPECT_EQ(FileText("WIN.INI"), winIniBefore);
}

// Runs the test once without the files and once with them.
INSTANTIATE_TEST_SUITE_P(Files, CancelAfterEverything, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "FilesThere" : "NoFiles");
});

} // namespace
} // namespace configtest

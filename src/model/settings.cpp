#include "model/settings.h"

#include <cstdint>
#include <cstring>

#include "win/kernel/kernel.h"

TClockSettings ClockSettings;
TClockColors ClockColors;
char TypeFace[TypeFaceSize];

namespace {

constexpr int ColorTextSize = 50;

struct ColorKey {
    LPCSTR Key;
    COLORREF TClockColors::*Entry;
};

// The order in which the colours are read...
constexpr ColorKey LoadOrder[] = {
    {"Numbers", &TClockColors::Numbers},
    {"Background", &TClockColors::Background},
    {"Hilight", &TClockColors::Hilight},
    {"Shadow", &TClockColors::Shadow},
    {"TextHilight", &TClockColors::TextHilight},
    {"TextShadow", &TClockColors::TextShadow},
    {"Face", &TClockColors::Face},
    {"FaceShadow", &TClockColors::FaceShadow},
    {"FaceHilight", &TClockColors::FaceHilight},
    {"HourMark", &TClockColors::HourMark},
    {"HourHand", &TClockColors::HourHand},
    {"MinuteHand", &TClockColors::MinuteHand},
    {"SecondHand", &TClockColors::SecondHand},
};

// ...and written; a fresh [Colors] section lists them in this order.
constexpr ColorKey SaveOrder[] = {
    {"Numbers", &TClockColors::Numbers},
    {"Background", &TClockColors::Background},
    {"Hilight", &TClockColors::Hilight},
    {"Shadow", &TClockColors::Shadow},
    {"TextHilight", &TClockColors::TextHilight},
    {"TextShadow", &TClockColors::TextShadow},
    {"FaceShadow", &TClockColors::FaceShadow},
    {"FaceHilight", &TClockColors::FaceHilight},
    {"Face", &TClockColors::Face},
    {"HourMark", &TClockColors::HourMark},
    {"HourHand", &TClockColors::HourHand},
    {"MinuteHand", &TClockColors::MinuteHand},
    {"SecondHand", &TClockColors::SecondHand},
};

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A colour's text as the 32-bit pattern it stands for: leading white space,
// an optional sign, digits up to the first other character, no digits 0.
// Colours are written unsigned ("%lu"), so 4278190080 must read back as the
// pattern it was written from; a signed one (-16777216, as some hand-edited
// files have) gives the same pattern. Both wrap modulo 2^32, like the
// conversion in 32-bit arithmetic, instead of saturating at 2147483647.
COLORREF ColorFromText(LPCSTR text) {
    while (IsSpace(*text))
        ++text;
    bool negative = *text == '-';
    if (*text == '+' || *text == '-')
        ++text;
    std::uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10u + std::uint32_t(*text - '0');
    if (negative)
        value = 0u - value;
    return COLORREF(value);
}

int ReadInt(LPCSTR key, int defaultValue) {
    return int(GetPrivateProfileInt(ClockSection, key, defaultValue, ProfileName));
}

void WriteFlag(LPCSTR key, short flag) {
    WritePrivateProfileString(ClockSection, key, flag == 1 ? "1" : "0", ProfileName);
}

} // namespace

void LoadClockSettings() {
    GetPrivateProfileString(ClockSection, "TypeFace", "Helvetica", TypeFace, TypeFaceSize,
                            ProfileName);
    for (const ColorKey& color : LoadOrder) {
        char defaultText[ColorTextSize];
        char text[ColorTextSize];
        wsprintf(defaultText, "%lu", DefaultClockColors.*color.Entry);
        GetPrivateProfileString(ColorsSection, color.Key, defaultText, text, ColorTextSize,
                                ProfileName);
        ClockColors.*color.Entry = ColorFromText(text);
    }
    ClockSettings.ThreeD = short(ReadInt("3DNumbers", 1));
    ClockSettings.HasTitle = short(ReadInt("Title", 0));
    ClockSettings.FaceType = BYTE(ReadInt("Type", 1));
    ClockSettings.StayOnTop = short(ReadInt("Top", 4));
    ClockSettings.ShowSeconds = short(ReadInt("ShowSeconds", 1));
    ClockSettings.SavePosition = short(ReadInt("SavePosition", 1));
}

void SaveClockSettings(LPCSTR faceName) {
    WriteFlag("Title", ClockSettings.HasTitle);
    WriteFlag("3DNumbers", ClockSettings.ThreeD);
    WritePrivateProfileString(ClockSection, "Type", ClockSettings.FaceType == 1 ? "1" : "2",
                              ProfileName);
    WriteFlag("Top", ClockSettings.StayOnTop);
    WriteFlag("ShowSeconds", ClockSettings.ShowSeconds);
    WriteFlag("SavePosition", ClockSettings.SavePosition);
    if (ClockSettings.SavePosition != 1) {
        // Without a saved position the next start goes to the top left
        // corner; the stored size and icon state stay.
        WritePrivateProfileString(ClockSection, "X", nullptr, ProfileName);
        WritePrivateProfileString(ClockSection, "Y", nullptr, ProfileName);
    }
    for (const ColorKey& color : SaveOrder) {
        char text[ColorTextSize];
        wsprintf(text, "%lu", ClockColors.*color.Entry);
        WritePrivateProfileString(ColorsSection, color.Key, text, ProfileName);
    }
    if (faceName != nullptr) {
        char name[TypeFaceSize];
        std::strncpy(name, faceName, TypeFaceSize - 1); // faceName may be TypeFace itself
        name[TypeFaceSize - 1] = '\0';
        std::memcpy(TypeFace, name, TypeFaceSize);
        WritePrivateProfileString(ClockSection, "TypeFace", TypeFace, ProfileName);
    }
}

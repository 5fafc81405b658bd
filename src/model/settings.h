// The clock's settings as the whole program sees them, and their home in
// TIKWEL.INI.
#pragma once

#include "win/types.h"

inline constexpr LPCSTR ProfileName = "TIKWEL.INI";
inline constexpr LPCSTR ClockSection = "Clock";
inline constexpr LPCSTR ColorsSection = "Colors";

// Field order and widths are part of the contract with the configuration
// dialog, which edits the record through a pointer.
struct TClockSettings {
    BYTE FaceType = 0; // 1 analog, 2 digital
    short StayOnTop = 0; // 4 = "Top" was never stored (until the first-start rule)
    short ShowSeconds = 0;
    short AutoLoad = 0; // mirrors WIN.INI, never stored in TIKWEL.INI
    short SavePosition = 0;
    short HasTitle = 0;
    short ThreeD = 0;
};

// COLORREFs (0x00BBGGRR), in table order.
struct TClockColors {
    COLORREF Numbers = 0x808080;
    COLORREF Background = 0xC0C0C0;
    COLORREF Hilight = 0x808080;
    COLORREF Shadow = 0xFFFFFF;
    COLORREF TextHilight = 0xFFFFFF;
    COLORREF TextShadow = 0x000000;
    COLORREF Face = 0x808080;
    COLORREF HourMark = 0x00FFFF;
    COLORREF FaceHilight = 0xFFFFFF;
    COLORREF FaceShadow = 0x000000;
    COLORREF MinuteHand = 0xFF0000;
    COLORREF HourHand = 0x0000FF;
    COLORREF SecondHand = 0xFFFFFF;
};
inline constexpr TClockColors DefaultClockColors{};

inline constexpr int TypeFaceSize = 100;

extern TClockSettings ClockSettings;
extern TClockColors ClockColors;
extern char TypeFace[TypeFaceSize];

// Reads TypeFace, the thirteen colours and six of the flags (not AutoLoad).
void LoadClockSettings();
// Writes the settings and colours; with a face name (not null) also TypeFace.
void SaveClockSettings(LPCSTR faceName);

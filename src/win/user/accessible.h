// What a window tells assistive technology (a screen reader) about itself,
// beyond its title: the name it is read out by and what is read after it.
#pragma once

#include <string>

#include "win/types.h"

// Sets the name a screen reader gives the window; NULL or "" goes back to
// its title. Setting the name it already has does nothing, so a caller may
// set it on every paint. FALSE for no window.
BOOL SetWindowAccessibleName(HWND hwnd, LPCSTR name);

// Sets what a screen reader reads after the name, when the window gets the
// focus or the user asks where they are (e.g. the time a clock shows).
// Each change is announced, so a caller sets only what it wants heard;
// the same text again does nothing. NULL or "" clears it.
BOOL SetWindowAccessibleDescription(HWND hwnd, LPCSTR description);

// Names the window by the colour it shows ("light grey"), for a window
// that is nothing but that colour. `color` is a COLORREF.
BOOL SetWindowAccessibleColor(HWND hwnd, COLORREF color);

// Has a screen reader read one entry of a list box with the colour it
// stands for after its text ("Background, light grey"); the list shows its
// text alone, as before. FALSE for no such list or entry.
BOOL SetListItemAccessibleColor(HWND list, int index, COLORREF color);

namespace win::user {

// How a colour is read out: "light grey" for the sixteen colours that have
// a name, "red 10, green 20, blue 30" for the others.
std::string AccessibleColorName(COLORREF color);

} // namespace win::user

// Drawing the clock: the bevelled frame and the digital face's cached font.
#pragma once

#include "model/clocktime.h"
#include "win/types.h"

// The divisors of the client width that size the digital face's font
// (NumbersFont, declared with the window).
extern double FitDivisorSeconds;
extern double FitDivisorPlain;

// The time whose hands the analog face has on the screen.
extern ClockTime DrawnHandsTime;

// A two-pixel bevelled frame: light top and left, dark bottom and right.
void DrawBevel(HDC dc, short x, short y, short width, short height, COLORREF light,
               COLORREF dark);

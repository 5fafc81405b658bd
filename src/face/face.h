// Drawing the clock: the bevelled frame and the digital face's cached font.
#pragma once

#include "model/clocktime.h"
#include "win/types.h"

// The digital face's font (null: fit a new one at the next paint) and the
// divisors of the client width that size it.
extern HFONT NumbersFont;
extern double FitDivisorSeconds;
extern double FitDivisorPlain;

// The time whose hands the analog face has on the screen.
extern ClockTime DrawnHandsTime;

// Divisors back to 3.0 and 2.0, and the font dropped.
void ResetNumbersFont();

// A two-pixel bevelled frame: light top and left, dark bottom and right.
void DrawBevel(HDC dc, short x, short y, short width, short height, COLORREF light,
               COLORREF dark);

// The analog face's geometry, shared by the face and its tests.
#pragma once

#include "win/types.h"

// Centre and dial radius of a client rectangle whose left and top are 0.
struct TDialGeometry {
    short cx = 0;
    short cy = 0;
    short c = 0;
    short HourLength() const { return short(c - c / 2); }
    short HandLength() const { return short(c - c / 8); } // minute and second
};
TDialGeometry DialGeometry(const RECT& client);

// Where a hand of `length` from (cx, cy) ends for `value` out of a circle of
// 2k steps (k = 6 for hours, 30 for minutes and seconds). LineTo stops one
// pixel before this point.
POINT HandEnd(short cx, short cy, int value, int k, short length);

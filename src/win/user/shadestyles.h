// The styles of BWCC's "BorShade" control, whose procedure is USER's.
#pragma once

#include "win/types.h"

constexpr DWORD BSS_GROUP = 1;
constexpr DWORD BSS_HDIP = 2;
constexpr DWORD BSS_VDIP = 3;
constexpr DWORD BSS_HBUMP = 4;
constexpr DWORD BSS_VBUMP = 5;

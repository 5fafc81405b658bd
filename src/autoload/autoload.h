// The program's entry in the load line of WIN.INI's [windows] section.
#pragma once

#include "win/types.h"

inline constexpr int ProgramFileNameSize = 180;

// The file-name part of the module path (after the last '\' or '/'),
// upper-cased; buffer of at least ProgramFileNameSize characters.
LPSTR ProgramFileName(LPSTR buffer, HINSTANCE instance);
// 1 when the load line holds the program's entry, else 0.
short IsAutoLoadOn(HINSTANCE instance);
// Adds (on) or removes (off) the program's entry.
void SetAutoLoad(BOOL on, HINSTANCE instance);

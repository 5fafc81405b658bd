// KERNEL: profile files, the module, the instance, the time of day.
#pragma once

#include "win/types.h"

// --- private profile files (name without a directory: the Windows directory)
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR file);
int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                            int size, LPCSTR file);
// A null value deletes the key; a null key deletes the section. FALSE when
// the file could not be written: nothing is ever reported written that was not.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);

// --- WIN.INI
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);
// Beyond Windows: FALSE when the load line starts nothing at login, since
// WIN.INI belongs to another user or lies in a directory others may write
// to. The load line then reads as the user's own autostart entry says.
BOOL LoadLineStartsPrograms();

// --- the module and the instance
int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size);
// The one instance of this process; made by the startup code.
HINSTANCE GetCurrentInstance();

// --- files: opened for reading only; a file that is not a regular one
// (a FIFO, a device, a directory) is not opened, and nothing blocks
using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;
constexpr int OF_READ = 0;
HFILE _lopen(LPCSTR path, int mode);
HFILE _lclose(HFILE file);

// --- procedure instances (a no-op on a flat address space, kept for symmetry)
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE instance);
void FreeProcInstance(FARPROC proc);

// --- time of day: the local time as the system's time service delivers it
void GetTimeOfDay(BYTE* hour, BYTE* minute, BYTE* second, BYTE* hundredths);
// Milliseconds since the system started (for message times).
DWORD GetTickCount();

// --- string formatting as the platform does it ("%d", "%02d", "%lu", "%s")
int wsprintf(LPSTR buffer, LPCSTR format, ...);

// COMMDLG: the colour chooser.
#pragma once

#include "win/types.h"

constexpr DWORD CC_RGBINIT = 0x0001;
constexpr DWORD CC_FULLOPEN = 0x0002;

struct CHOOSECOLOR {
    DWORD lStructSize = 0;
    HWND hwndOwner = nullptr;
    HWND hInstance = nullptr;
    COLORREF rgbResult = 0;
    COLORREF* lpCustColors = nullptr; // 16 entries
    DWORD Flags = 0;
    LPARAM lCustData = 0;
    void* lpfnHook = nullptr;
    LPCSTR lpTemplateName = nullptr;
};

// Non-zero when the user chose a colour (left in rgbResult); 0 on cancel.
BOOL ChooseColor(CHOOSECOLOR* cc);

// The tests' library only (testhooks.cpp).
namespace win::commdlg {
// Tests answer the chooser instead of a person: the function gets the
// record as the program filled it and returns what ChooseColor returns.
using ChooseColorHook = BOOL (*)(CHOOSECOLOR*);
void SetChooseColorHook(ChooseColorHook hook); // null: the real dialog
// Closes an open colour chooser as its Cancel button would; FALSE when
// none is open.
BOOL CancelChooseColor();
} // namespace win::commdlg

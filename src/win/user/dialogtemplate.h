// Dialog templates and icons as the program's resources describe them.
// The program's res folder defines the two lookup functions; the layer
// calls them the way Windows reads a module's resource section.
#pragma once

#include <cstdint>
#include <vector>

#include "win/types.h"

namespace win {

struct DialogItem {
    int Id = -1;
    const char* ClassName = nullptr; // "BUTTON", "LISTBOX", "STATIC", "BorBtn", a registered class...
    const char* Text = nullptr;      // may be null
    DWORD Style = 0;                 // WS_CHILD | WS_VISIBLE are part of it
    short X = 0, Y = 0, Cx = 0, Cy = 0; // dialog units
};

struct DialogTemplate {
    const char* ClassName = nullptr; // e.g. "BorDlg"; null for the standard dialog class
    const char* Caption = nullptr;
    const char* FontName = nullptr; // with DS_SETFONT; null: the system font
    int PointSize = 0;
    DWORD Style = 0;
    short X = 0, Y = 0, Cx = 0, Cy = 0; // dialog units
    std::vector<DialogItem> Items;      // in template (tab) order
};

// A 16-colour icon: Width x Height palette indices, rows top to bottom,
// with a transparency mask (true = transparent).
struct IconImage {
    int Width = 32;
    int Height = 32;
    std::uint32_t Palette[16] = {}; // 0x00RRGGBB
    std::vector<std::uint8_t> Indices;
    std::vector<bool> Transparent;
};

// Defined by the program (src/res): null when there is no such resource.
const DialogTemplate* FindDialogResource(int id);
const IconImage* FindIconResource(const char* name);

// The layer's lookup: templates registered by tests first, then the
// program's. A registration with a null template removes it (the tests'
// library only).
const DialogTemplate* LookupDialogTemplate(int id);
void RegisterTestDialogTemplate(int id, const DialogTemplate* dialog);

} // namespace win

// The dialog templates: 401 the about box, 402 the configuration dialog.
#include "win/user/dialogtemplate.h"

#include "win/bwcc/bwcc.h"
#include "win/types.h"

namespace win {

namespace {

// Every item in both templates starts from these two bits, so the controls appear together with
// their dialog without a separate show call.
constexpr DWORD Child = WS_CHILD | WS_VISIBLE;

DialogTemplate MakeAboutBox() {
    DialogTemplate d;
    d.ClassName = "BorDlg";
    d.Caption = "About Tickwell";
    // No DS_SETFONT here, so FontName and PointSize keep their defaults, unlike in the
    // configuration dialog.
    d.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME; // 0x80C80080
    d.X = 98;
    d.Y = 38;
    d.Cx = 174;
    d.Cy = 173;
    // Positions are in dialog units from the dialog's own corner. The bump line runs from -1 to
    // 176, past both edges of the 174-wide box, so no gap shows at its ends. For the SS_ICON items
    // the text is a resource name, which must match the one in FindIconResource, case included.
    d.Items = {
        {-1, "BorShade", nullptr, Child | BSS_GROUP, 11, 7, 153, 134},
        {-1, "BorShade", nullptr, Child | BSS_HBUMP, -1, 145, 177, 2},
        {101, "STATIC", "Tickwell", Child | SS_CENTER, 13, 11, 147, 8},
        {-1, "STATIC", "for", Child | SS_CENTER, 13, 22, 147, 8},
        {-1, "STATIC", "Microsoft Windows 3.1", Child | SS_CENTER, 13, 34, 146, 8},
        {100, "STATIC", "Version 2.2", Child | SS_CENTER, 14, 55, 147, 8},
        {IDOK, "BorBtn", "&Ok", Child | BS_PUSHBUTTON | WS_TABSTOP, 68, 150, 33, 20},
        {-1, "STATIC", "ClockIcon", Child | SS_ICON | WS_GROUP, 20, 9, 16, 16},
        {-1, "STATIC", "ClockIcon", Child | SS_ICON, 139, 9, 16, 16},
    };
    return d;
}

DialogTemplate MakeConfigDialog() {
    // An auto check box flips its own mark when clicked, so a click handler must not toggle it
    // again.
    constexpr DWORD Check = Child | BS_AUTOCHECKBOX | WS_TABSTOP;
    // LBS_NOTIFY makes a list report selection changes to the dialog. Sorting is added only for
    // list 316; 313 keeps the order in which its entries are added.
    constexpr DWORD List = Child | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;
    DialogTemplate d;
    d.ClassName = "BorDlg";
    d.Caption = "Tickwell Config";
    // Dialog units are derived from the font, so another face or size here rescales the whole
    // layout.
    d.FontName = "helv";
    d.PointSize = 8;
    d.Style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT; // 0x80C000C0
    d.X = 2;
    d.Y = 15;
    d.Cx = 307;
    d.Cy = 184;
    // The order of the items is the Tab order: Ok, Cancel, then the options. Frames do not contain
    // their controls: "Face:" spans x 4 to 51 and "Analog" 8 to 47 by numbers alone, so moving a
    // frame means moving its controls too. WS_GROUP on 301 puts both radio buttons in one group,
    // where choosing one clears the other.
    d.Items = {
        {-1, "BorShade", "Face:", Child | BSS_GROUP, 4, 6, 47, 62},
        {-1, "BorShade", "Options:", Child | BSS_GROUP, 55, 6, 132, 62},
        {-1, "BorShade", "Font:", Child | BSS_GROUP, 191, 6, 104, 137},
        {-1, "BorShade", "Colors:", Child | BSS_GROUP, 4, 73, 183, 70},
        {-1, "BorShade", nullptr, Child | BSS_HBUMP, 4, 16, 46, 3},
        {-1, "BorShade", nullptr, Child | BSS_HBUMP, 55, 16, 131, 3},
        {-1, "BorShade", nullptr, Child | BSS_HBUMP, 191, 16, 72, 2},
        {-1, "BorShade", nullptr, Child | BSS_HBUMP, 4, 84, 182, 1},
        {-1, "BorShade", nullptr, Child | BSS_GROUP, 98, 89, 81, 30},
        {-1, "BorShade", nullptr, Child | BSS_HDIP, -3, 149, 321, 3},
        {IDOK, "BorBtn", "&Ok", Child | BS_DEFPUSHBUTTON | WS_TABSTOP, 85, 153, 36, 24},
        {IDCANCEL, "BorBtn", "&Cancel", Child | BS_PUSHBUTTON | WS_TABSTOP, 154, 153, 36, 24},
        {301, "BorRadio", "Analog", Child | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 8, 22, 39,
         10},
        {302, "BorRadio", "Digital", Child | BS_AUTORADIOBUTTON | WS_TABSTOP, 8, 37, 37, 10},
        {304, "BorCheck", "Stay on top", Check, 61, 22, 56, 9},
        {306, "BorCheck", "Auto Load", Check, 124, 22, 55, 10},
        {305, "BorCheck", "Show Seconds", Check, 61, 36, 61, 10},
        {307, "BorCheck", "Save Position", Check, 124, 36, 61, 10},
        {308, "BorCheck", "Has Title", Check, 61, 51, 48, 10},
        {315, "BorCheck", "3D Clock", Check, 124, 50, 54, 10},
        {316, "LISTBOX", nullptr, List | LBS_SORT, 194, 22, 91, 117},
        {313, "LISTBOX", nullptr, List, 9, 88, 80, 50},
        {311, "TColorBar", nullptr, Child, 106, 96, 65, 17},
        {309, "BUTTON", "Reset", Child | BS_PUSHBUTTON | WS_TABSTOP, 96, 123, 40, 14},
        {310, "BUTTON", "Custom", Child | BS_PUSHBUTTON | WS_TABSTOP, 141, 123, 40, 14},
    };
    return d;
}

} // namespace

// The first call builds both templates, whatever the id; later calls return the same objects,
// which the caller must not delete. An unknown id gives null.
const DialogTemplate* FindDialogResource(int id) {
    static const DialogTemplate about = MakeAboutBox();
    static const DialogTemplate config = MakeConfigDialog();
    switch (id) {
    case 401:
        return &about;
    case 402:
        return &config;
    default:
        return nullptr;
    }
}

} // namespace win

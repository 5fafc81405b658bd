// Small dialog templates for the dialog tests, registered under ids the
// program does not use.
#pragma once

#include "win/user/dialogtemplate.h"
#include "win/user/controlprotocol.h"
#include "win/windows.h"

namespace testdialogs {

constexpr int KeysDialog = 9001;     // standard controls only
constexpr int BarDialog = 9002;      // the same with a custom-class child, id 311
constexpr int BareDialog = 9003;     // Ok and Cancel, system font
constexpr int PlainBarDialog = 9004; // the bar child of a plain window class

constexpr int IdName = 100;
constexpr int IdOne = 301, IdTwo = 302, IdThree = 303, IdCheck = 304, IdOff = 305;
constexpr int IdBar = 311;
constexpr int IdList = 316;

constexpr DWORD Child = WS_CHILD | WS_VISIBLE;

// The class of the bar child, or none. Each test that registers a class for
// the bar gives it a name of its own: classes live as long as the binary,
// and a test must not find the one another test registered.
inline win::DialogTemplate KeysTemplate(const char* barClass) {
    win::DialogTemplate t;
    t.ClassName = nullptr;
    t.Caption = "Keys";
    t.FontName = "helv";
    t.PointSize = 8;
    t.Style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    t.X = 2;
    t.Y = 15;
    t.Cx = 170;
    t.Cy = 90;
    t.Items = {
        {IdName, "STATIC", "&Name:", Child | SS_LEFT, 4, 4, 40, 8},
        {IDOK, "BUTTON", "&Ok", Child | BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 20, 40, 14},
        {IDCANCEL, "BUTTON", "&Cancel", Child | WS_TABSTOP, 50, 20, 40, 14},
        {IdOne, "BUTTON", "One", Child | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 4, 40, 40, 10},
        {IdTwo, "BUTTON", "Two", Child | BS_AUTORADIOBUTTON | WS_TABSTOP, 4, 52, 40, 10},
        {IdThree, "BUTTON", "&Three", Child | BS_AUTORADIOBUTTON, 4, 64, 40, 10},
        {IdCheck, "BUTTON", "Check", Child | BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 50, 40, 40, 10},
        {IdOff, "BUTTON", "Off", Child | WS_TABSTOP | WS_DISABLED, 50, 64, 40, 14},
        // As high as the template says, to the pixel: not cut to whole lines.
        {IdList, "LISTBOX", nullptr,
         Child | LBS_NOTIFY | LBS_SORT | WS_BORDER | WS_VSCROLL | WS_TABSTOP |
             win::ctl::LBS_NOINTEGRALHEIGHT,
         100, 4, 60, 50},
    };
    if (barClass)
        t.Items.push_back({IdBar, barClass, nullptr, Child, 100, 60, 40, 10});
    return t;
}

inline win::DialogTemplate BareTemplate() {
    win::DialogTemplate t;
    t.ClassName = "BorDlg";
    t.Caption = "Bare";
    t.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.Cx = 100;
    t.Cy = 60;
    t.Items = {
        {IDOK, "BorBtn", "&Ok", Child | BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 30, 30, 14},
        {IDCANCEL, "BorBtn", "&Cancel", Child | WS_TABSTOP, 50, 30, 40, 14},
    };
    return t;
}

// Registers the templates for the life of the test binary.
inline void RegisterAll() {
    static const win::DialogTemplate keys = KeysTemplate(nullptr);
    static const win::DialogTemplate bar = KeysTemplate("TTestBar");
    static const win::DialogTemplate plainBar = KeysTemplate("TPlainBar");
    static const win::DialogTemplate bare = BareTemplate();
    win::RegisterTestDialogTemplate(KeysDialog, &keys);
    win::RegisterTestDialogTemplate(BarDialog, &bar);
    win::RegisterTestDialogTemplate(PlainBarDialog, &plainBar);
    win::RegisterTestDialogTemplate(BareDialog, &bare);
}

} // namespace testdialogs

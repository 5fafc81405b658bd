// What the dialog manager and the controls say to each other: the keys it
// handles, the codes a control answers WM_GETDLGCODE with, and the messages
// that press a control as the user would. Values are the Windows ones; the
// names live in a namespace of their own so that they never collide with
// the public headers.
#pragma once

#include "win/types.h"

namespace win::ctl {

// --- messages
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_GETDLGCODE = 0x0087;
// Presses a button as a click of the user would: an auto box toggles, an
// auto radio button is checked, and BN_CLICKED goes to the parent.
constexpr UINT BM_CLICK = 0x00F5;
// The style word of a control changed (BS_DEFPUSHBUTTON moves with the focus).
constexpr UINT BM_SETSTYLE = WM_USER + 4;
// A list entry's rectangle (client coordinates of the list) and the height
// of its entries.
constexpr UINT LB_GETITEMRECT = WM_USER + 25;
constexpr UINT LB_GETITEMHEIGHT = WM_USER + 34;

// --- styles
// A list box as high as its template says, even if that cuts its last line.
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;

// --- virtual keys
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;

// --- WM_GETDLGCODE answers
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// The Shift key as the dialog manager last saw it: from WM_KEYDOWN and
// WM_KEYUP of VK_SHIFT in the message stream, and from the controls'
// own key events.
bool ShiftDown();
void SetShiftDown(bool down);

} // namespace win::ctl

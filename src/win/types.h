// The basic types, handles and constants of the platform, spelled the way
// Windows spells them. Values are the documented Windows 3.1 numbers, so a
// message or style word means the same thing here as it did there.
#pragma once

#include <cstddef>
#include <cstdint>

// --- scalar types
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using BOOL = int;
using WPARAM = std::uintptr_t; // wide enough to carry a pointer
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD; // 0x00BBGGRR
using ATOM = WORD;
using LPSTR = char*;
using LPCSTR = const char*;

// BOOL is a plain int, so a result is tested against zero and not against TRUE: a call may report
// success with a nonzero value other than 1.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// --- handles: opaque values from the layer's handle tables, never pointers
// that the program may follow. A stale handle is simply not found.
#define TW_DECLARE_HANDLE(name) \
    struct name##__;            \
    using name = name##__*
// Each use declares its own incomplete struct, so an HDC passed where an HWND is expected does not
// compile. HGDIOBJ and HANDLE are void*: a handle converts to them silently, but needs a cast to
// come back.
TW_DECLARE_HANDLE(HWND);
TW_DECLARE_HANDLE(HDC);
TW_DECLARE_HANDLE(HPEN);
TW_DECLARE_HANDLE(HBRUSH);
TW_DECLARE_HANDLE(HFONT);
TW_DECLARE_HANDLE(HBITMAP);
TW_DECLARE_HANDLE(HMENU);
TW_DECLARE_HANDLE(HICON);
TW_DECLARE_HANDLE(HCURSOR);
TW_DECLARE_HANDLE(HINSTANCE);
TW_DECLARE_HANDLE(HMONITOR);
TW_DECLARE_HANDLE(HRGN);
#undef TW_DECLARE_HANDLE
using HGDIOBJ = void*;
using HANDLE = void*;

// --- words and colours
constexpr WORD LOWORD(DWORD v) { return static_cast<WORD>(v & 0xFFFF); }
// The parameter is 32 bits wide, so a WPARAM or LPARAM loses its upper half before the shift. The
// word is unsigned: a packed coordinate of -1 comes back as 65535 and must be cast to short to be
// negative again.
constexpr WORD HIWORD(DWORD v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The high word is widened to DWORD before the shift. A WORD would be promoted to signed int,
// where shifting 0x8000 by 16 reaches the sign bit. Low 5 and high 2 give 0x00020005.
constexpr LONG MAKELONG(WORD lo, WORD hi) { return static_cast<LONG>((DWORD(hi) << 16) | lo); }
// Each int is cut to 16 bits, and the result is sign-extended from LONG: (10, -1) packs to
// 0xFFFF000A, which is -65526 as an LPARAM. HIWORD still finds 0xFFFF in it.
constexpr LPARAM MAKELPARAM(int lo, int hi) { return static_cast<LPARAM>(MAKELONG(WORD(lo), WORD(hi))); }
// Red is the low byte, so RGB(0x12, 0x34, 0x56) is 0x00563412. The toolkit's 0x00RRGGBB pixels
// have red and blue the other way round, and a colour must be swapped on its way between the two.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16); }
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE((c >> 16) & 0xFF); }

// --- records
struct POINT {
    int x = 0;
    int y = 0;
};
// By the Windows convention right and bottom lie one past the last pixel, so the width is right -
// left and the default value is empty. Where a RECT carries frame margins, its fields are the
// thicknesses of the four sides instead.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
using LPRECT = RECT*;
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // A millisecond count in 32 bits wraps after about 49.7 days, so two times are compared by
    // unsigned subtraction, not by which is larger.
    DWORD time = 0;
    POINT pt;
};
struct MONITORINFO {
    // Windows has the caller fill in the size before asking for the record. The initializer does
    // it here, and zeroing the whole record afterwards would undo that.
    DWORD cbSize = sizeof(MONITORINFO);
    RECT rcMonitor{};
    RECT rcWork{};
    DWORD dwFlags = 0;
};
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};
struct PAINTSTRUCT {
    HDC hdc = nullptr;
    BOOL fErase = FALSE;
    RECT rcPaint;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
using FARPROC = void (*)();

// --- window messages
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_PAINTICON = 0x0026;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
// The numbers do not give the order of delivery: this message comes before WM_CREATE, though its
// value is higher.
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MOUSELAST = 0x0209; // the last of the mouse messages (middle double-click)
constexpr UINT WM_USER = 0x0400;

// --- window styles
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// WS_OVERLAPPED is 0 and cannot be tested for with a mask; an overlapped window is one with
// neither this bit nor WS_CHILD.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
// Two bits, 0x00C00000. A test for a caption must compare the masked style with the whole of
// WS_CAPTION, since WS_BORDER alone already gives a nonzero result.
constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// The same bit as WS_GROUP, as WS_MAXIMIZEBOX is the same as WS_TABSTOP. Which one is meant
// depends on whether the style belongs to a control or to a framed window.
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr int CW_USEDEFAULT = -32768;

// --- class styles
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
// In Windows only a class with this style gets WM_LBUTTONDBLCLK; for others the second press is
// one more WM_LBUTTONDOWN.
constexpr UINT CS_DBLCLKS = 0x0008;

// --- ShowWindow
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// Some of these names share a value (1 here, 3 for the maximized pair), so a switch can have only
// one of each pair as a case.
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// --- SetWindowPos
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
// These four are places in the stacking order, not windows. HWND_TOP equals a null handle, so null
// cannot mean "no place given". They are const rather than constexpr because a constant expression
// may not contain reinterpret_cast.
inline const HWND HWND_TOP = reinterpret_cast<HWND>(0);
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);

// --- window words
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_ID = -12;

// --- system metrics
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// --- monitors
constexpr DWORD MONITOR_DEFAULTTONULL = 0, MONITOR_DEFAULTTOPRIMARY = 1, MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;

// --- system commands and hit tests
constexpr UINT SC_SIZE = 0xF000;
// Windows keeps the low four bits of a system command for itself, so a handler masks with 0xFFF0
// before comparing: SC_MOVE | HTCAPTION is 0xF012, and masked it is SC_MOVE again.
constexpr UINT SC_MOVE = 0xF010;
constexpr UINT SC_MINIMIZE = 0xF020;
constexpr UINT SC_MAXIMIZE = 0xF030;
constexpr UINT SC_NEXTWINDOW = 0xF040;
constexpr UINT SC_PREVWINDOW = 0xF050;
constexpr UINT SC_CLOSE = 0xF060;
constexpr UINT SC_RESTORE = 0xF120;
constexpr UINT SC_TASKLIST = 0xF130;
constexpr UINT HTCAPTION = 2;

// --- menus
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
// MF_BYCOMMAND is 0, so the test is for this bit: without it, the number given is an entry's id.
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;

// --- message boxes and dialog results
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_ICONINFORMATION = 0x0040;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// --- controls (Windows 3.1 numbering: WM_USER based)
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
// Equal to BM_SETCHECK, 0x0401: control messages have a meaning only together with the class of
// the window they are sent to.
constexpr UINT LB_ADDSTRING = WM_USER + 1;
constexpr UINT LB_DELETESTRING = WM_USER + 3;
constexpr UINT LB_RESETCONTENT = WM_USER + 5;
constexpr UINT LB_SETCURSEL = WM_USER + 7;
constexpr UINT LB_GETCURSEL = WM_USER + 9;
constexpr UINT LB_GETTEXT = WM_USER + 10;
constexpr UINT LB_GETTEXTLEN = WM_USER + 11;
constexpr UINT LB_GETCOUNT = WM_USER + 12;
constexpr UINT LB_SELECTSTRING = WM_USER + 13;
// Index 0 is a valid entry, so failure is found by comparing with LB_ERR, not by testing for zero.
constexpr int LB_ERR = -1;
constexpr UINT BN_CLICKED = 0;
constexpr UINT LBN_SELCHANGE = 1;
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
// The button kinds are numbers, not flags: 0x3 contains the bits of both 0x1 and 0x2. Mask out the
// low four bits and compare the whole value.
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_RADIOBUTTON = 0x4;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
constexpr DWORD LBS_NOTIFY = 0x1;
constexpr DWORD LBS_SORT = 0x2;
constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_ICON = 0x3;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;

// --- system colours and cursors
constexpr int COLOR_WINDOW = 5;
// A resource number in the guise of a string pointer, never to be dereferenced. IDI_APPLICATION
// has the same value; only the call it is given to tells cursor from icon.
inline LPCSTR const IDC_ARROW = reinterpret_cast<LPCSTR>(32512);
inline LPCSTR const IDI_APPLICATION = reinterpret_cast<LPCSTR>(32512);

// --- GDI
constexpr int PS_SOLID = 0;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
// A brush style for lbStyle, unrelated to the button styles that share the prefix.
constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int R2_BLACK = 1;
constexpr int R2_NOT = 6;
// A raster code less one is a truth table, indexed by pen bit * 2 + screen bit. Here 7 - 1 = 6,
// binary 0110: set where the two differ, so drawing the same thing twice restores the screen.
// R2_COPYPEN gives 1100, the pen alone.
constexpr int R2_XORPEN = 7;
constexpr int R2_COPYPEN = 13;
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
// In Windows this and DT_BOTTOM work only together with DT_SINGLELINE.
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_CALCRECT = 0x0400;

// What a clipping call leaves: no area, or one rectangle.
constexpr int ERROR = 0;
// An empty clip area is a success; only ERROR, which is 0, reports failure.
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;

// GetGlyphOutline: only the metrics are given, never the outline.
constexpr UINT GGO_METRICS = 0;
constexpr DWORD GDI_ERROR = 0xFFFFFFFF;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
// The family goes in the upper four bits of lfPitchAndFamily and the pitch in the lowest two:
// VARIABLE_PITCH | FF_SWISS is 0x22.
constexpr BYTE FF_SWISS = 0x20;
constexpr int RASTER_FONTTYPE = 0x0001;
constexpr int DEVICE_FONTTYPE = 0x0002;
constexpr int TRUETYPE_FONTTYPE = 0x0004;
constexpr int LF_FACESIZE = 32;
constexpr int LF_FULLFACESIZE = 64;

struct LOGBRUSH {
    UINT lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    int lbHatch = 0;
};
struct LOGFONT {
    int lfHeight = 0;
    int lfWidth = 0;
    // In tenths of a degree, counterclockwise: 900 is a quarter turn.
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    // The terminating zero counts towards the size, so 31 bytes of name fit; a longer family name
    // must be cut when copied in.
    char lfFaceName[LF_FACESIZE] = {};
};
struct ENUMLOGFONT {
    LOGFONT elfLogFont;
    char elfFullName[LF_FULLFACESIZE] = {};
    char elfStyle[LF_FACESIZE] = {};
};
struct NEWTEXTMETRIC {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
    BYTE tmPitchAndFamily = 0;
    BYTE tmCharSet = 0;
    DWORD ntmFlags = 0;
};
struct TEXTMETRIC {
    int tmHeight = 0; // ascent + descent: one line of DrawText
    int tmAscent = 0;
    int tmDescent = 0;
    // The part of tmHeight above the em square. With a height of 16 and 3 here the em is 13, which
    // lfHeight asks for as -13.
    int tmInternalLeading = 0;
    int tmExternalLeading = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
    int tmWeight = 0;
};
// A glyph's black box (the whole pixels its ink touches) from its pen
// position on the baseline: gmptGlyphOrigin is the box's top left, y
// upwards; gmCellIncX the advance. An origin left of 0, or a box reaching
// past the advance, is ink beyond the character's cell.
struct GLYPHMETRICS {
    UINT gmBlackBoxX = 0;
    UINT gmBlackBoxY = 0;
    // Against the toolkit's GlyphInk the sign of y turns: ink from (1, -10) to (8, 2) is a box of
    // 7 by 12 with its origin at (1, 10).
    POINT gmptGlyphOrigin;
    short gmCellIncX = 0;
    short gmCellIncY = 0;
};
// The number is value + fract / 65536, and fract only ever adds: 1.5 is value 1 with fract 0x8000,
// and -0.5 is value -1 with the same fract.
struct FIXED {
    WORD fract = 0;
    short value = 0;
};
// The default is all zeros, not the identity, for which eM11 and eM22 need a value of 1.
struct MAT2 {
    FIXED eM11, eM12, eM21, eM22;
};
using FONTENUMPROC = int (*)(const ENUMLOGFONT*, const NEWTEXTMETRIC*, int, LPARAM);

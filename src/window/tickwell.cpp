#include "window/tickwell.h"

#include <algorithm>

#include "about/aboutdialog.h"
#include "autoload/autoload.h"
#include "model/settings.h"
#include "win/bwcc/bwcc.h"
#include "win/windows.h"
#include "model/programinstance.h"

UINT TickTimer = 0;

// clang-format off
DEFINE_RESPONSE_TABLE(TTickwell, TWindow,
    RESPONSE(WM_DESTROY, &TTickwell::WMDestroy),
    RESPONSE(WM_MOVE, &TTickwell::WMMove),
    RESPONSE(WM_SIZE, &TTickwell::WMSize),
    RESPONSE(WM_PAINT, &TTickwell::WMPaint),
    RESPONSE(WM_QUERYENDSESSION, &TTickwell::WMQueryEndSession),
    RESPONSE(WM_GETMINMAXINFO, &TTickwell::WMGetMinMaxInfo),
    RESPONSE(WM_PAINTICON, &TTickwell::PaintClock),
    RESPONSE(WM_ICONERASEBKGND, &TTickwell::WMIconEraseBkgnd),
    RESPONSE(WM_NCPAINT, &TTickwell::WMNCPaint),
    RESPONSE(WM_SYSCOMMAND, &TTickwell::WMSysCommand),
    RESPONSE(WM_TIMER, &TTickwell::WMTimer),
    RESPONSE(WM_LBUTTONDOWN, &TTickwell::WMLButtonDown),
    RESPONSE(WM_LBUTTONDBLCLK, &TTickwell::WMLButtonDblClk),
    RESPONSE(WM_CLOCKTICK, &TTickwell::WMClockTick));
// clang-format on

namespace {

constexpr short NoPosition = short(CW_USEDEFAULT);

short ReadClockShort(LPCSTR key, int defaultValue) {
    return short(GetPrivateProfileInt(ClockSection, key, defaultValue, ProfileName));
}

} // namespace

namespace {

// The window's edge at `pos` must leave at least the minimum size (10) of
// a window of `size` on a screen from `low` to `high`.
int KeepOnScreen(int pos, int size, int low, int high) {
    const int shown = std::max(size, 10);
    if (pos <= high - std::min(shown, high - low))
        return pos;
    return std::max(low, high - shown);
}

// The screen the clock keeps to: the monitor that holds most of the stored
// rectangle (the nearest one when none does), or the primary one when no
// position is stored. With one monitor it is the whole screen, at (0, 0).
RECT ScreenFor(short x, short y, short w, short h) {
    HMONITOR monitor;
    if (x == NoPosition || y == NoPosition) {
        monitor = MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY);
    } else {
        const RECT stored{x, y, x + std::max<int>(w, 1), y + std::max<int>(h, 1)};
        monitor = MonitorFromRect(&stored, MONITOR_DEFAULTTONEAREST);
    }
    MONITORINFO info;
    if (!GetMonitorInfo(monitor, &info))
        return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return info.rcMonitor;
}

} // namespace

TTickwell::TTickwell(TWindowsObject* parent, LPCSTR title) : TWindow(parent, title) {
    // Screen coordinates are 16-bit signed throughout, sums included.
    short x = ReadClockShort("X", 0x8000);
    short y = ReadClockShort("Y", 0x8000);
    const short w = ReadClockShort("Width", 100);
    const short h = ReadClockShort("Height", 100);
    // Kept on one monitor, so that the clock never lies across a seam or on
    // no monitor at all (a placement made on monitors laid out otherwise).
    const RECT screen = ScreenFor(x, y, w, h);
    const short left = short(screen.left), top = short(screen.top);
    const short right = short(screen.right), bottom = short(screen.bottom);
    if (short(x + w) > right && x != NoPosition)
        x = short(right - w);
    if (short(y + h) > bottom && y != NoPosition)
        y = short(bottom - h);
    // No stored position is negative too: the clock then opens in the top
    // left corner rather than wherever the window system would put it.
    if (x < left)
        x = left;
    if (y < top)
        y = top;
    // Hand-edited values can wrap the 16-bit sums above (X 32767 with a
    // width of 100, a width of 99999) and leave the clock where no screen
    // shows it. Then the same rule again in full integers, with the
    // smallest size the window can have, brings it back.
    x = short(KeepOnScreen(x, w, left, right));
    y = short(KeepOnScreen(y, h, top, bottom));
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
}

TTickwell::~TTickwell() = default;

BOOL TTickwell::CanClose() {
    if (ClockSettings.SavePosition)
        SavePlacement(HWindow);
    return TRUE;
}

void TTickwell::GetWindowClass(WNDCLASS& wc) {
    TWindow::GetWindowClass(wc);
    wc.hIcon = LoadIcon(ProgramInstance(), "ClockIcon");
    wc.style |= CS_DBLCLKS;
}

void TTickwell::SetupWindow() {
    TWindow::SetupWindow();

    HMENU menu = GetSystemMenu(HWindow, FALSE);
    InsertMenu(menu, 9, MF_SEPARATOR | MF_BYPOSITION, 0, nullptr);
    InsertMenu(menu, 10, MF_STRING | MF_BYPOSITION, CM_ABOUT, "About ...");
    InsertMenu(menu, 11, MF_STRING | MF_BYPOSITION, CM_CONFIG, "Config ...");

    TickTimer = SetTimer(HWindow, 0, 1000, nullptr);
    if (TickTimer == 0) {
        BWCCMessageBox(HWindow, "Can not allocate Timmer", "Tickwell - Error",
                       MB_TASKMODAL | MB_ICONINFORMATION);
        DestroyWindow(HWindow);
        return;
    }

    LoadClockSettings();
    ClockSettings.AutoLoad = IsAutoLoadOn(ProgramInstance());

    // First start, or first start of this version: introduce ourselves and
    // put the clock on top unless the user ever said otherwise.
    const short version = ReadClockShort("Version", -1);
    if (ClockSettings.StayOnTop == 4 || version != ClockVersion) {
        GetApplication()->ExecDialog(new TAboutDialog(this, 401));
        if (ClockSettings.StayOnTop == 4) {
            WritePrivateProfileString(ClockSection, "Top", "1", ProfileName);
            ClockSettings.StayOnTop = 1;
        }
        WritePrivateProfileString(ClockSection, "Version", "544", ProfileName);
    }

    IconTitleWindow = FindOwnWindow(HWindow, ProgramInstance());
    if (IconTitleWindow)
        ShowWindow(IconTitleWindow, SW_HIDE);

    ApplyStayOnTop(HWindow);
    SetTitleBar(HWindow, ClockSettings.HasTitle);
}

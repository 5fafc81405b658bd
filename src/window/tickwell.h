// The clock's main window.
#pragma once

#include "win/owl/owl.h"

inline constexpr UINT WM_CLOCKTICK = WM_USER + 10;
inline constexpr UINT CM_ABOUT = 1025;
inline constexpr UINT CM_CONFIG = 1026;
inline constexpr int ClockVersion = 544;

extern UINT TickTimer;
extern HWND IconTitleWindow;

// The digital face's font (kept by the faces; null: fit a new one at the
// next paint). The window drops it when the size, the title bar or the
// shown text's width change.
extern HFONT NumbersFont;
// Drops the font and sets the fitting divisors back to 3.0 and 2.0.
void ResetNumbersFont();

class TTickwell : public TWindow {
public:
    TTickwell(TWindowsObject* parent, LPCSTR title);
    ~TTickwell() override;

    // How many trailing characters of the digital text (in its form with
    // seconds) changed at the last tick; -1 for all.
    short ChangedChars = -1;

    BOOL CanClose() override;
    void GetWindowClass(WNDCLASS& wc) override;
    LPCSTR GetClassName() override { return "TTickwell"; }
    void SetupWindow() override;

    // The one paint routine, and the faces it hands over to (src/face).
    void PaintClock(RTMessage msg);
    enum class TPaintMode { Full, Tick };
    void PaintDigitalFace(HDC dc, TPaintMode mode);
    void PaintAnalogFace(HDC dc, TPaintMode mode);

    // Responses (src/window unless noted).
    void WMDestroy(RTMessage msg) override;
    void WMMove(RTMessage msg) override;
    void WMSize(RTMessage msg) override;
    void WMPaint(RTMessage msg) override;      // src/face
    void WMClockTick(RTMessage msg);           // src/face
    void WMIconEraseBkgnd(RTMessage msg);      // src/face
    void WMQueryEndSession(RTMessage msg) override;
    void WMGetMinMaxInfo(RTMessage msg);
    void WMNCPaint(RTMessage msg);
    void WMSysCommand(RTMessage msg);
    void WMTimer(RTMessage msg);
    void WMLButtonDown(RTMessage msg);
    void WMLButtonDblClk(RTMessage msg);

    DECLARE_RESPONSE_TABLE(TTickwell);
};

// Gives the window a title bar and sizing border (flag non-zero) or takes
// them away, keeping its outer rectangle; writes "Title".
void SetTitleBar(HWND hwnd, short flag);
// Keeps the window above all others while StayOnTop is set, else among
// them; neither moves nor sizes it.
void ApplyStayOnTop(HWND hwnd);
// The first top-level window, other than `skip`, of this instance: the
// caption under the minimized clock's icon.
HWND FindOwnWindow(HWND skip, HINSTANCE instance);
// Stores position, size and minimized state in TIKWEL.INI.
void SavePlacement(HWND hwnd);

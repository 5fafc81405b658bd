#include "window/tickwell.h"

#include "face/face.h"
#include "model/settings.h"
#include "win/user/accessible.h"
#include "win/windows.h"
#include "model/programinstance.h"

// Every paint of the clock comes through here, full or after a tick. While
// minimized the picture goes into the icon, always whole, on the window's
// own context.
void TTickwell::PaintClock(RTMessage msg) {
    TPaintMode mode = msg.Message == WM_CLOCKTICK ? TPaintMode::Tick : TPaintMode::Full;
    HDC dc;
    if (IsIconic(HWindow)) {
        dc = GetWindowDC(HWindow);
        ChangedChars = -1;
        mode = TPaintMode::Full;
        // The caption under the icon would hide the clock. A search that
        // finds nothing stores 0 too, so the next paint looks again.
        if (!IconTitleWindow) {
            IconTitleWindow = FindOwnWindow(HWindow, ProgramInstance());
            if (IconTitleWindow)
                DestroyWindow(IconTitleWindow);
        }
    } else {
        dc = GetDC(HWindow);
    }

    if (ClockSettings.FaceType == 2)
        PaintDigitalFace(dc, mode);
    else if (ClockSettings.FaceType == 1)
        PaintAnalogFace(dc, mode);

    ReleaseDC(HWindow, dc);
    // A screen reader reads the window by its title and then the time the
    // face shows, to the minute, with AM or PM, which the face leaves to the
    // eye. Setting the same text again costs nothing.
    char spoken[16];
    FormatSpokenTime(CurrentTime, spoken);
    SetWindowAccessibleDescription(HWindow, spoken);
    // Also swallows the invalidation the tick made before asking for this.
    ValidateRect(HWindow, nullptr);
}

// No BeginPaint: the face is drawn on a plain context, whole, by the
// response registered for WM_PAINTICON.
void TTickwell::WMPaint(RTMessage msg) {
    ChangedChars = -1;
    if (const TResponseEntry* entry =
            GetResponseTable()->Find(TResponseEntry::Message, WM_PAINTICON))
        (this->*entry->Handler)(msg);
    else
        PaintClock(msg);
    ValidateRect(HWindow, nullptr);
}

void TTickwell::WMClockTick(RTMessage msg) {
    PaintClock(msg);
    ValidateRect(HWindow, nullptr);
}

// The icon starts as a light grey square, whatever the colours; the clock
// is painted over it.
void TTickwell::WMIconEraseBkgnd(RTMessage msg) {
    HDC dc = GetWindowDC(HWindow);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    Rectangle(dc, 0, 0, 70, 70);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    ReleaseDC(HWindow, dc);
}

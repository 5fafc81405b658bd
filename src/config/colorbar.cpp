#include "config/colorbar.h"

#include "win/user/accessible.h"
#include "win/windows.h"

TColorBar::TColorBar(TWindowsObject* parent, int resourceId) : TControl(parent, resourceId) {
    Brush = nullptr;
    Color = 0;
}

TColorBar::~TColorBar() {
    if (Brush)
        DeleteObject(Brush);
}

// The old brush goes first, so the bar never holds two, even for a moment.
// A bar whose window does not exist yet is painted with the new brush when
// the window first paints, so there is nothing to invalidate then.
void TColorBar::SetColor(COLORREF color) {
    if (Brush)
        DeleteObject(Brush);
    LOGBRUSH logBrush;
    logBrush.lbStyle = BS_SOLID;
    logBrush.lbColor = color;
    logBrush.lbHatch = 0;
    Brush = CreateBrushIndirect(&logBrush);
    if (HWindow)
        InvalidateRect(HWindow, nullptr, TRUE);
    Color = color;
}

void TColorBar::Paint(HDC dc, PAINTSTRUCT&) {
    RECT client;
    GetClientRect(HWindow, &client);
    FillRect(dc, &client, Brush);
    // What the bar shows is all it says: a screen reader reads the colour.
    SetWindowAccessibleColor(HWindow, Color);
}

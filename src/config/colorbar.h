// The colour preview of the configuration dialog.
#pragma once

#include "win/owl/owl.h"

// Fills its client area with one solid colour; SetColor replaces the owned Brush along with Color,
// and Paint uses both.
class TColorBar : public TControl {
public:
    TColorBar(TWindowsObject* parent, int resourceId);
    ~TColorBar() override;

    HBRUSH Brush = nullptr;
    COLORREF Color = 0;

    LPCSTR GetClassName() override { return "TColorBar"; }
    void Paint(HDC dc, PAINTSTRUCT& ps) override;
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return Color; }
};

// The configuration dialog.
#pragma once

#include "config/colorbar.h"
#include "model/settings.h"
#include "win/owl/owl.h"

// Ties a dialog to a TClockSettings record that it reaches through a pointer, so edits made
// through Settings land in that record itself, with no copy in between.
class TConfigDialog : public TDialog {
public:
    TConfigDialog(TWindowsObject* parent, int resourceId, TClockSettings* settings);
    ~TConfigDialog() override;

    TClockSettings* Settings = nullptr;
    TColorBar* ColorBar = nullptr;
    // Held by value, unlike Settings: changing a colour here leaves ClockColors, which the faces
    // paint from, as it was.
    TClockColors WorkColors;

    BOOL CanClose() override;
    void SetupWindow() override;

    void HandleDigital(RTMessage msg);
    void HandleAnalog(RTMessage msg);
    void Handle3D(RTMessage msg);
    void HandleCustom(RTMessage msg);
    void HandleReset(RTMessage msg);
    void HandleColorList(RTMessage msg);

    DECLARE_RESPONSE_TABLE(TConfigDialog);
};

// The font enumeration callback.
int ADDFONTS(const ENUMLOGFONT* font, const NEWTEXTMETRIC* metric, int fontType, LPARAM data);

// The about box.
#pragma once

#include "win/owl/owl.h"

// Centres its client area on the parent's monitor during setup.
class TAboutDialog : public TDialog {
public:
    TAboutDialog(TWindowsObject* parent, int resourceId) : TDialog(parent, resourceId) {}
    void SetupWindow() override;
};

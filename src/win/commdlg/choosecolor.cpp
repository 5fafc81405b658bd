#include "win/commdlg/commdlg.h"

#include "win/commdlg/chooserhook.h"
#include "win/toolkit/colordialog.h"
#include "win/windows.h"

// The chooser opens on rgbResult with CC_RGBINIT (black without) and
// always shows its full form; the 16 custom colours go in and come back.
BOOL ChooseColor(CHOOSECOLOR* cc) {
    if (!cc)
        return FALSE;
    if (win::commdlg::AnswerChooser)
        return win::commdlg::AnswerChooser(cc);
    win::toolkit::ColorChoice choice;
    choice.Initial = (cc->Flags & CC_RGBINIT) ? cc->rgbResult : 0;
    if (cc->lpCustColors)
        for (int i = 0; i < 16; ++i)
            choice.Custom[i] = cc->lpCustColors[i];
    COLORREF chosen = 0;
    // The chooser disables its owner, which takes the focus away from the
    // owner's control that opened it. When the chooser closes, the focus
    // goes back to that control, as a Windows dialog gets its focus back
    // when it is active again; left to the toolkit it would land on the
    // owner's first control (Ok, where Space would close the dialog) or on
    // nothing at all.
    HWND focus = GetFocus();
    const bool ok = win::toolkit::RunColorDialog(cc->hwndOwner, choice, chosen);
    if (focus && IsWindow(focus) && IsWindowVisible(focus) && IsWindowEnabled(focus))
        SetFocus(focus);
    if (cc->lpCustColors)
        for (int i = 0; i < 16; ++i)
            cc->lpCustColors[i] = choice.Custom[i];
    if (!ok)
        return FALSE;
    cc->rgbResult = chosen;
    return TRUE;
}

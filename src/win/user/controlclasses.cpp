#include "win/user/controlclasses.h"

#include "win/toolkit/nativecontrols.h"
#include "win/user/windowclass.h"

namespace win::user {

void RegisterControlClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterNativeClass("BUTTON", ButtonProc, win::qt::ButtonWidgets());
    RegisterNativeClass("LISTBOX", ListBoxProc, win::qt::ListWidgets());
    RegisterNativeClass("STATIC", StaticProc, win::qt::LabelWidgets());
}

// BWCC's buttons are the standard ones with BWCC's names: the desktop's
// look serves for both.
void RegisterBorlandControlClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterNativeClass("BorBtn", ButtonProc, win::qt::ButtonWidgets());
    RegisterNativeClass("BorRadio", ButtonProc, win::qt::ButtonWidgets());
    RegisterNativeClass("BorCheck", ButtonProc, win::qt::ButtonWidgets());
    RegisterNativeClass("BorShade", ShadeProc, win::qt::ShadeWidgets());
}

} // namespace win::user

#include "win/qt/controlclasses.h"

#include "win/qt/controlbutton.h"
#include "win/qt/controllistbox.h"
#include "win/qt/controlstatic.h"
#include "win/qt/nativeclass.h"

namespace win::qt {

void RegisterControlClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterNativeClass("BUTTON", ButtonProc, MakeButton);
    RegisterNativeClass("LISTBOX", ListBoxProc, MakeListBox);
    RegisterNativeClass("STATIC", StaticProc, MakeStatic);
}

// BWCC's buttons are the standard ones with BWCC's names: the desktop's
// look serves for both.
void RegisterBorlandControlClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterNativeClass("BorBtn", ButtonProc, MakeButton);
    RegisterNativeClass("BorRadio", ButtonProc, MakeButton);
    RegisterNativeClass("BorCheck", ButtonProc, MakeButton);
    RegisterNativeClass("BorShade", ShadeProc, MakeShade);
}

} // namespace win::qt

#include "win/bwcc/bwcc.h"

#include "win/user/controlclasses.h"
#include "win/user/dialogstate.h"

namespace {

// The version the program's resources were made for.
constexpr WORD BwccVersion = 0x0200;

} // namespace

// "BorDlg" dialogs are standard dialogs here: the desktop draws the
// chiselled look BWCC used to paint itself.
WORD BWCCGetVersion() {
    win::user::RegisterControlClasses();
    win::user::RegisterBorlandControlClasses();
    win::dlg::RegisterDialogClass("BorDlg");
    return BwccVersion;
}

int BWCCMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    return MessageBox(owner, text, caption, flags);
}

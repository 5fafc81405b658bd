#include "win/bwcc/bwcc.h"

#include "win/user/controlclasses.h"
#include "win/windows.h"

namespace {

// The version the program's resources were made for.
constexpr WORD BwccVersion = 0x0200;

} // namespace

WORD BWCCGetVersion() {
    win::user::RegisterBorlandClasses();
    return BwccVersion;
}

int BWCCMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    return MessageBox(owner, text, caption, flags);
}

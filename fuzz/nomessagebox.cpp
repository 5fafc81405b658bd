// The profile and load-line targets link no USER. The one message box they
// can reach says that "Auto Load" could not be changed, which no input of
// theirs may cause: reaching it is a finding.
#include <cstdio>
#include <cstdlib>

#include "win/bwcc/bwcc.h"
#include "win/windows.h"

HWND GetActiveWindow() {
    return nullptr;
}

int BWCCMessageBox(HWND, LPCSTR text, LPCSTR caption, UINT) {
    std::fprintf(stderr, "message box \"%s\": %s\n", caption ? caption : "", text ? text : "");
    std::abort();
}

// COMMDLG's test hooks, in the tests' library only.
#include "win/commdlg/chooserhook.h"
#include "win/toolkit/popuptesting.h"

namespace win::commdlg {

void SetChooseColorHook(ChooseColorHook hook) { AnswerChooser = hook; }

BOOL CancelChooseColor() { return win::toolkit::CancelColorDialog() ? TRUE : FALSE; }

} // namespace win::commdlg

// Where the tests' library (testhooks.cpp, which the program does not
// link) answers the colour chooser in place of a person. Null in the
// program: ChooseColor looks once and runs the real chooser.
#pragma once

#include "win/commdlg/commdlg.h"

namespace win::commdlg {

inline constinit ChooseColorHook AnswerChooser = nullptr;

} // namespace win::commdlg

// What is open for the user to answer: the system menu, the colour
// chooser, and whether message boxes answer themselves. The tests' library
// (testhooks.cpp) reads and answers them here; in the program the answer
// stays false and costs one look where a box opens.
#pragma once

#include <QColorDialog>
#include <QMenu>
#include <QPointer>

namespace win::toolkit {

QPointer<QMenu>& OpenMenu();
QPointer<QColorDialog>& OpenColorDialog();
bool& AutoAnswerBoxes();

} // namespace win::toolkit

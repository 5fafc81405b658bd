#pragma once
#include <QWidget>
#include "win/types.h"
namespace win::qt {
struct NativeCreate { HWND Hwnd; const char* Text; DWORD Style; int Id; int X, Y, Width, Height; void* Param; };
// A window class whose windows are real Qt widgets (buttons, lists, static texts, group boxes...).
// The factory makes the widget as a child of `parent` (the parent window's widget) at the given place;
// messages to such a window go to `proc`, which reaches its widget through WidgetOf.
//
// How such windows live with the rest of USER:
// - CreateWindow calls the factory first, then sends WM_NCCREATE and WM_CREATE to `proc`, so the
//   widget exists when the procedure first hears of its window. X, Y are in the parent widget's
//   coordinates (the parent's one-pixel layer border, if any, already added).
// - Widgets that take the focus with Tab are chained in creation order (QWidget::setTabOrder).
// - Keys: Tab and Backtab move the focus natively, in that order. A key a control does not accept
//   travels up to the nearest window of our own drawing (the dialog), which posts WM_KEYDOWN (and,
//   through TranslateMessage, WM_CHAR) addressed to the window whose widget has the focus, or to
//   the dialog itself when no widget inside it has the focus. So IsDialogMessage sees Enter, Esc and
//   arrows that the controls left alone. The character typed rides in bits 16-23 of lParam; bit 29
//   is Alt.
// - DestroyWindow deletes the widget after WM_NCDESTROY.
using NativeFactory = QWidget* (*)(const NativeCreate& create, QWidget* parent);
void RegisterNativeClass(const char* className, WNDPROC proc, NativeFactory factory);
QWidget* WidgetOf(HWND hwnd);      // null if none
HWND HandleOf(const QWidget* widget); // the window whose widget this is (or an ancestor's), null if none
}

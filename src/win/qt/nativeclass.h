#pragma once
#include <QWidget>
#include "win/types.h"
namespace win::qt {
struct NativeCreate { HWND Hwnd; const char* Text; DWORD Style; int Id; int X, Y, Width, Height; void* Param; };
// A window class whose windows are real Qt widgets (buttons, lists, static texts, group boxes...).
// The factory makes the widget as a child of `parent` (the parent window's widget) at the given place;
// messages to such a window go to `proc`, which reaches its widget through WidgetOf.
using NativeFactory = QWidget* (*)(const NativeCreate& create, QWidget* parent);
void RegisterNativeClass(const char* className, WNDPROC proc, NativeFactory factory);
QWidget* WidgetOf(HWND hwnd);      // null if none
HWND HandleOf(const QWidget* widget); // the window whose widget this is (or an ancestor's), null if none
}

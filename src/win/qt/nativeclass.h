// The widgets behind windows: which widget a window shows, which window a
// widget stands for, and what makes a native class's widgets.
#pragma once

#include <QPointer>
#include <QWidget>

#include "win/toolkit/nativecontrols.h"
#include "win/types.h"

namespace win::toolkit {

class WindowWidget;

// A window's native side: its widget (a window of our own drawing or a
// control), and what the toolkit keeps of its frame.
struct NativeWindow {
    HWND Hwnd = nullptr;
    QPointer<QWidget> Widget;
    bool Control = false;
    bool Decorated = false;
    bool Resizable = true;
    bool TopMost = false;
    bool PendingMinimize = false;
};

// The factory makes the widget as a child of `parent` (the parent window's
// widget) at the given place.
struct NativeFactory {
    QWidget* (*Make)(const NativeCreate& create, QWidget* parent);
};

QWidget* WidgetOf(HWND hwnd);         // null if none
HWND HandleOf(const QWidget* widget); // the window whose widget this is (or an ancestor's), null if none

WindowWidget* WindowWidgetOfNative(const NativeWindow* native);
const RECT* FakeMargins(); // null when no test replaced the frame

// The widget table behind WidgetOf/HandleOf.
void RegisterWidget(QWidget* widget, HWND hwnd);
void UnregisterWidget(QWidget* widget);
void KeepTabOrder(QWidget* parent, QWidget* child);

} // namespace win::toolkit

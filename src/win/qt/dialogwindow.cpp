#include "win/toolkit/dialogwindow.h"

#include <QGuiApplication>
#include <QWidget>

#include "win/qt/nativeclass.h"
#include "win/windows.h"

namespace win::qt {

// An explicit enable of a window holds even under a disabled parent.
void KeepDialogEnabled(HWND dialog) {
    QWidget* widget = WidgetOf(dialog);
    if (widget && widget->isWindow() && IsWindowEnabled(dialog))
        widget->setEnabled(true);
}

bool ShiftPressed() {
    return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
}

} // namespace win::qt

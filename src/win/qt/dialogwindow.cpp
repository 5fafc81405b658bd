#include "win/toolkit/dialogwindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#include "win/qt/nativeclass.h"
#include "win/qt/windowwidget.h"
#include "win/windows.h"

namespace win::toolkit {

// An explicit enable of a window holds even under a disabled parent.
void KeepDialogEnabled(HWND dialog) {
    QWidget* widget = WidgetOf(dialog);
    if (widget && widget->isWindow() && IsWindowEnabled(dialog))
        widget->setEnabled(true);
}

namespace {

void Restore(HWND hwnd) {
    QWidget* widget = IsWindow(hwnd) ? WidgetOf(hwnd) : nullptr;
    if (!widget || !widget->isMinimized())
        return;
    widget->showNormal();
}

// Watches a dialog and its owner for as long as the dialog lives. Windows
// minimizes neither: the dialog has no minimize box, the owner is disabled
// under it. A window manager that minimizes them anyway (openbox does, and
// takes the whole group) is undone before the program hears of it: a
// minimized owner would look for the caption under its icon and could take
// the dialog for it.
class TReachable : public QObject {
public:
    TReachable(QWidget* dialogWidget, HWND dialog, QWidget* ownerWidget, HWND owner)
        : QObject(dialogWidget), DialogWidget(dialogWidget), OwnerWidget(ownerWidget),
          Dialog(dialog), Owner(owner),
          OwnerWasMinimized(ownerWidget && ownerWidget->isMinimized()) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::WindowStateChange)
            return false;
        const bool isDialog = object == DialogWidget;
        const bool isOwner = object == OwnerWidget && !OwnerWasMinimized;
        if (!(isDialog || isOwner) || !static_cast<QWidget*>(object)->isMinimized())
            return false;
        Defer([dialog = Dialog, owner = Owner, restoreOwner = isOwner] {
            if (restoreOwner)
                Restore(owner);
            Restore(dialog);
            if (QWidget* widget = IsWindow(dialog) ? WidgetOf(dialog) : nullptr) {
                widget->raise();
                widget->activateWindow();
            }
        });
        return true;
    }

private:
    QObject* DialogWidget;
    QObject* OwnerWidget;
    HWND Dialog;
    HWND Owner;
    bool OwnerWasMinimized;
};

} // namespace

void KeepDialogReachable(HWND dialog, HWND owner) {
    QWidget* widget = WidgetOf(dialog);
    if (!widget || !widget->isWindow() || (GetWindowLong(dialog, GWL_STYLE) & WS_MINIMIZEBOX))
        return;
    QWidget* ownerWidget = owner ? WidgetOf(owner) : nullptr;
    if (ownerWidget && !ownerWidget->isWindow())
        ownerWidget = nullptr;
    // A child of the dialog's widget: it goes with the dialog, and takes
    // its filters along.
    auto* watch = new TReachable(widget, dialog, ownerWidget, owner);
    widget->installEventFilter(watch);
    if (ownerWidget)
        ownerWidget->installEventFilter(watch);
}

bool ShiftPressed() {
    return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
}

} // namespace win::toolkit

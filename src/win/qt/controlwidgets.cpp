#include "win/qt/controlwidgets.h"

#include <QEvent>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QObject>
#include <QRadioButton>
#include <QVariant>
#include <QWidget>

#include "win/qt/keys.h"
#include "win/qt/windowwidget.h"
#include "win/toolkit/nativeevents.h"
#include "win/windows.h"

namespace win::toolkit {

namespace {

// Hands the keys a dialog manager answers to USER, so that a control that
// has the toolkit's focus behaves as in a Windows dialog; every key USER
// leaves alone stays with the widget (Space presses a button, the arrows
// move through a list).
class TControlKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        HWND hwnd = widget ? HandleOf(widget) : nullptr;
        if (!hwnd)
            return false;
        if (event->type() == QEvent::FocusIn) {
            if (win::user::NativeControlFocused(hwnd))
                Defer([hwnd] { win::user::NativeFocused(hwnd); });
            // A dialog marks the control with the focus at all times. The
            // toolkit marks it only after a Tab of its own (the dialog
            // manager moves the focus itself) and forgets that at each
            // activation, so the window is told again at each focus.
            if (QWidget* window = widget->window(); window != widget)
                window->setAttribute(Qt::WA_KeyboardFocusChange);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool backtab = key->key() == Qt::Key_Backtab;
        const bool shift = backtab || (key->modifiers() & Qt::ShiftModifier);
        const bool alt = key->modifiers() & Qt::AltModifier;
        const bool control = key->modifiers() & Qt::ControlModifier;
        const QString text = key->text();
        const bool letter = text.size() == 1 && text[0].isLetterOrNumber();
        return win::user::NativeDialogKey(hwnd, VirtualKeyOf(key->key()),
                                          letter ? text[0].toLatin1() : 0, letter, shift, alt,
                                          control);
    }
};

TControlKeys* Keys() {
    static TControlKeys* keys = new TControlKeys;
    return keys;
}

} // namespace

void SetUpControl(QWidget* widget, const NativeCreate& create) {
    widget->setGeometry(create.X, create.Y, create.Width, create.Height);
    widget->setEnabled(!(create.Style & WS_DISABLED));
    widget->installEventFilter(Keys());
    if ((create.Style & WS_GROUP) && !qobject_cast<QRadioButton*>(widget) && widget->parentWidget())
        widget->parentWidget()->setProperty(GroupProperty,
                                            QVariant::fromValue<QButtonGroup*>(nullptr));
    widget->setVisible(create.Style & WS_VISIBLE);
}

} // namespace win::toolkit

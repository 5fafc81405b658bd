#include "win/qt/controlsupport.h"

#include <QEvent>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QObject>
#include <QRadioButton>
#include <QVariant>
#include <QWidget>

#include "win/qt/nativeclass.h"
#include "win/qt/windowwidget.h"
#include "win/user/controlprotocol.h"
#include "win/user/dialogstate.h"
#include "win/user/nativeevents.h"
#include "win/windows.h"

namespace win::qt {

namespace {

using namespace win::ctl;

// Turns the keys a dialog manager answers into the messages it reads, so
// that a control that has the toolkit's focus behaves as in a Windows
// dialog; every other key stays with the widget (Space presses a button,
// the arrows move through a list).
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
            // A click gives a control the toolkit's focus without the
            // dialog manager: the focus is the window system's for it too,
            // so that Tab, the arrows and Enter go on from there.
            if (win::dlg::DialogOf(hwnd)) {
                win::dlg::FocusArrived(hwnd);
                Defer([hwnd] { win::user::NativeFocused(hwnd); });
            }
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
        if (!win::dlg::DialogOf(hwnd))
            return false;
        const LRESULT wants = SendMessage(hwnd, WM_GETDLGCODE, 0, 0);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        const bool alt = key->modifiers() & Qt::AltModifier;
        const bool control = key->modifiers() & Qt::ControlModifier;
        auto post = [&](UINT vk) {
            if (shift)
                PostMessage(hwnd, WM_KEYDOWN, VK_SHIFT, 0);
            PostMessage(hwnd, WM_KEYDOWN, vk, 0);
            if (shift)
                PostMessage(hwnd, WM_KEYUP, VK_SHIFT, 0);
            return true;
        };
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (wants & DLGC_WANTTAB)
                return false;
            if (key->key() == Qt::Key_Backtab) {
                PostMessage(hwnd, WM_KEYDOWN, VK_SHIFT, 0);
                PostMessage(hwnd, WM_KEYDOWN, VK_TAB, 0);
                PostMessage(hwnd, WM_KEYUP, VK_SHIFT, 0);
                return true;
            }
            return post(VK_TAB);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return post(VK_RETURN);
        case Qt::Key_Escape:
            return post(VK_ESCAPE);
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (wants & DLGC_WANTARROWS)
                return false;
            return post(key->key() == Qt::Key_Left    ? VK_LEFT
                        : key->key() == Qt::Key_Right ? VK_RIGHT
                        : key->key() == Qt::Key_Up    ? VK_UP
                                                      : VK_DOWN);
        default:
            break;
        }
        const QString text = key->text();
        if (control || text.size() != 1 || !text[0].isLetterOrNumber())
            return false;
        if (alt) {
            PostMessage(hwnd, WM_SYSCHAR, WPARAM(text[0].toLatin1()), 0);
            return true;
        }
        if (wants & DLGC_WANTCHARS)
            return false;
        PostMessage(hwnd, WM_CHAR, WPARAM(text[0].toLatin1()), 0);
        return true;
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

void NotifyParent(HWND control, UINT code) {
    HWND parent = GetParent(control);
    if (!parent)
        return;
    const int id = GetDlgCtrlID(control);
    SendMessage(parent, WM_COMMAND, MAKELONG(WORD(id), WORD(code)),
                reinterpret_cast<LPARAM>(control));
}

} // namespace win::qt

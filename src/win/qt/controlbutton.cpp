// "BUTTON" and BWCC's "BorBtn", "BorRadio", "BorCheck": push buttons,
// check boxes, radio buttons and group boxes as the desktop draws them.
#include "win/qt/controlbutton.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

#include "win/qt/controlsupport.h"
#include "win/qt/nativeclass.h"
#include "win/user/controlprotocol.h"
#include "win/windows.h"

namespace win::qt {

namespace {

using namespace win::ctl;

DWORD ButtonKind(DWORD style) { return style & 0x0F; }

bool IsAuto(DWORD kind) { return kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON; }

// A box or radio button without BS_AUTO... leaves its state to the program:
// a click only notifies.
template <class Base>
class TStateButton : public Base {
public:
    TStateButton(bool automatic, QWidget* parent) : Base(parent), Automatic_(automatic) {}

protected:
    void nextCheckState() override {
        if (Automatic_)
            Base::nextCheckState();
    }

private:
    bool Automatic_;
};

// The radio group a new auto radio button joins: a control with WS_GROUP
// starts a new one, as the dialog manager's groups do.
QButtonGroup* RadioGroupFor(QWidget* parent, DWORD style) {
    auto* group = parent->property(GroupProperty).value<QButtonGroup*>();
    if (!group || (style & WS_GROUP)) {
        group = new QButtonGroup(parent);
        group->setExclusive(true);
        parent->setProperty(GroupProperty, QVariant::fromValue(group));
    }
    return group;
}

QString TextOf(const char* text) { return QString::fromUtf8(text ? text : ""); }

QAbstractButton* ButtonOf(HWND hwnd) { return qobject_cast<QAbstractButton*>(WidgetOf(hwnd)); }

// Unchecking the checked button of an exclusive group needs the group to
// let go for a moment; Windows allows a group with nothing checked.
void SetChecked(QAbstractButton* button, bool checked) {
    QButtonGroup* group = button->group();
    if (!checked && group && group->exclusive() && button->isChecked()) {
        group->setExclusive(false);
        button->setChecked(false);
        group->setExclusive(true);
        return;
    }
    if (!checked && button->autoExclusive() && button->isChecked()) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
        return;
    }
    button->setChecked(checked);
}

} // namespace

QWidget* MakeButton(const NativeCreate& create, QWidget* parent) {
    const DWORD kind = ButtonKind(create.Style);
    const QString text = TextOf(create.Text);
    QWidget* widget = nullptr;
    QAbstractButton* button = nullptr;
    switch (kind) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
        button = new TStateButton<QCheckBox>(IsAuto(kind), parent);
        break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* radio = new TStateButton<QRadioButton>(IsAuto(kind), parent);
        radio->setAutoExclusive(false);
        if (IsAuto(kind)) {
            // The group decides which button is checked; auto-exclusive
            // only makes the toolkit call it a radio button, not a check
            // box, to assistive technology.
            RadioGroupFor(parent, create.Style)->addButton(radio);
            radio->setAutoExclusive(true);
        }
        button = radio;
        break;
    }
    case BS_GROUPBOX: {
        auto* box = new QGroupBox(text, parent);
        box->setFocusPolicy(Qt::NoFocus);
        widget = box;
        break;
    }
    default: {
        auto* push = new QPushButton(parent);
        push->setAutoDefault(false);
        push->setDefault(kind == BS_DEFPUSHBUTTON);
        button = push;
        break;
    }
    }
    if (button) {
        button->setText(text);
        button->setFocusPolicy(Qt::StrongFocus);
        HWND hwnd = create.Hwnd;
        QObject::connect(button, &QAbstractButton::clicked, button,
                         [hwnd] { NotifyParent(hwnd, BN_CLICKED); });
        widget = button;
    }
    widget->setProperty("tickwell.buttonStyle", QVariant::fromValue(uint(create.Style)));
    SetUpControl(widget, create);
    return widget;
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    QWidget* widget = WidgetOf(hwnd);
    QAbstractButton* button = ButtonOf(hwnd);
    const DWORD kind = ButtonKind(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)));
    switch (message) {
    case BM_GETCHECK:
        return button && button->isCheckable() && button->isChecked() ? 1 : 0;
    case BM_SETCHECK:
        if (button && button->isCheckable())
            SetChecked(button, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        // Only a push button's kind changes here: default or not.
        const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        const DWORD wanted = static_cast<DWORD>(wParam) & 0x0F;
        if ((kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) &&
            (wanted == BS_PUSHBUTTON || wanted == BS_DEFPUSHBUTTON)) {
            SetWindowLong(hwnd, GWL_STYLE, LONG((style & ~DWORD(0x0F)) | wanted));
            if (auto* push = qobject_cast<QPushButton*>(widget))
                push->setDefault(wanted == BS_DEFPUSHBUTTON);
        }
        return 0;
    }
    case BM_CLICK:
        if (button && button->isEnabled())
            button->click();
        return 0;
    case WM_LBUTTONUP:
        if (button && button->isEnabled() && button->rect().contains(LOWORD(DWORD(lParam)),
                                                                     HIWORD(DWORD(lParam))))
            button->click();
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && button && button->isEnabled())
            button->click();
        return 0;
    case WM_GETDLGCODE:
        switch (kind) {
        case BS_GROUPBOX:
            return DLGC_STATIC;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
            return DLGC_BUTTON;
        case BS_DEFPUSHBUTTON:
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        default:
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        }
    case WM_SETTEXT:
        if (button)
            button->setText(TextOf(reinterpret_cast<const char*>(lParam)));
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            box->setTitle(TextOf(reinterpret_cast<const char*>(lParam)));
        break;
    case WM_ENABLE:
        if (widget)
            widget->setEnabled(wParam != 0);
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace win::qt

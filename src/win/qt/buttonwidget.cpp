// The button widgets: push buttons, check boxes, radio buttons and group
// boxes as the desktop draws them.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVariant>

#include "win/qt/controlwidgets.h"
#include "win/toolkit/nativeevents.h"
#include "win/windows.h"

namespace win::toolkit {

namespace {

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
                         [hwnd] { win::user::NativeClicked(hwnd); });
        widget = button;
    }
    widget->setProperty("tickwell.buttonStyle", QVariant::fromValue(uint(create.Style)));
    SetUpControl(widget, create);
    return widget;
}

} // namespace

const NativeFactory* ButtonWidgets() {
    static const NativeFactory factory{MakeButton};
    return &factory;
}

bool NativeButtonCheckable(HWND hwnd) {
    QAbstractButton* button = ButtonOf(hwnd);
    return button && button->isCheckable();
}

bool NativeButtonChecked(HWND hwnd) {
    QAbstractButton* button = ButtonOf(hwnd);
    return button && button->isCheckable() && button->isChecked();
}

void SetNativeButtonChecked(HWND hwnd, bool checked) {
    if (QAbstractButton* button = ButtonOf(hwnd); button && button->isCheckable())
        SetChecked(button, checked);
}

void SetNativeButtonDefault(HWND hwnd, bool isDefault) {
    if (auto* push = qobject_cast<QPushButton*>(WidgetOf(hwnd)))
        push->setDefault(isDefault);
}

void ClickNativeButton(HWND hwnd) {
    if (QAbstractButton* button = ButtonOf(hwnd); button && button->isEnabled())
        button->click();
}

bool NativeButtonContains(HWND hwnd, int x, int y) {
    QAbstractButton* button = ButtonOf(hwnd);
    return button && button->rect().contains(x, y);
}

} // namespace win::toolkit

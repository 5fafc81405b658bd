// What a screen reader is told about our windows and controls, on top of
// the toolkit's own accessibility: windows are frames and dialogs, BWCC's
// shades are the named groups a dialog's controls sit in, controls are
// labelled by the group around them, and a list that takes the focus hands
// it to one of its entries, once.
#include "win/toolkit/accessible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <cstdio>
#include <cstring>

#include "win/qt/accessiblecaption.h"
#include "win/qt/fontstore.h"
#include "win/qt/nativeclass.h"
#include "win/qt/windowwidget.h"

namespace win::qt {
namespace {

// "&Font:" is read "Font": the mnemonic marks and the colon are for the eye.
QString CaptionText(const QString& text) {
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    plain = plain.trimmed();
    while (plain.endsWith(u':'))
        plain.chop(1);
    return plain.trimmed();
}

bool IsShade(const QWidget* w) { return w->property(ShadeProperty).isValid(); }

QString ShadeTitle(const QWidget* w) { return CaptionText(w->property(ShadeProperty).toString()); }

// The titled shades among a control's siblings whose rectangle holds the
// control's: the group boxes it is drawn inside, innermost last.
QList<QWidget*> CaptionsAround(const QWidget* control) {
    QList<QWidget*> found;
    const QWidget* parent = control->parentWidget();
    if (!parent)
        return found;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == control || !IsShade(w) || ShadeTitle(w).isEmpty())
            continue;
        if (w->geometry().contains(control->geometry()))
            found.append(w);
    }
    return found;
}

// The controls a titled shade is drawn around.
QList<QWidget*> ControlsInside(const QWidget* shade) {
    QList<QWidget*> found;
    const QWidget* parent = shade->parentWidget();
    if (!parent || ShadeTitle(shade).isEmpty())
        return found;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w != shade && !w->isWindow() && !IsShade(w) &&
            shade->geometry().contains(w->geometry()))
            found.append(w);
    }
    return found;
}

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

void AddCaptionsOf(const QWidget* control, QAccessible::Relation match, Relations& rels) {
    if (!(match & QAccessible::Label))
        return;
    for (QWidget* caption : CaptionsAround(control))
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(caption))
            rels.append({face, QAccessible::Label});
}

// The application, named as its windows' class is: the program's name with
// a capital, so that two programs' windows are told apart.
class TApplicationAccessible : public QAccessibleApplication {
public:
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name)
            return QAccessibleApplication::text(t);
        QString name = QCoreApplication::applicationName();
        if (!name.isEmpty())
            name[0] = name[0].toUpper();
        return name;
    }
};

// A window of our own drawing: a top-level one is a frame or a dialog,
// named by its title; a child one (the colour bar) is what the program
// names it.
class TWindowAccessible : public QAccessibleWidget {
public:
    explicit TWindowAccessible(QWidget* w) : QAccessibleWidget(w, RoleOf(w)) {}

    static QAccessible::Role RoleOf(const QWidget* w) {
        if (!w->isWindow())
            return QAccessible::Client;
        return w->windowType() == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window;
    }

    Relations relations(QAccessible::Relation match) const override {
        Relations rels = QAccessibleWidget::relations(match);
        if (!widget()->isWindow())
            AddCaptionsOf(widget(), match, rels);
        return rels;
    }
};

// A BWCC shade: a group box is a grouping named by its caption and label
// of the controls inside it; a line is a separator.
class TShadeAccessible : public QAccessibleWidget {
public:
    explicit TShadeAccessible(QWidget* w)
        : QAccessibleWidget(w, w->property(ShadeLineProperty).toBool() ? QAccessible::Separator
                                                                        : QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return ShadeTitle(widget());
        return QAccessibleWidget::text(t);
    }

    Relations relations(QAccessible::Relation match) const override {
        Relations rels = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled)
            for (QWidget* control : ControlsInside(widget()))
                if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control))
                    rels.append({face, QAccessible::Labelled});
        return rels;
    }
};

// Push buttons, check boxes and radio buttons, each as what it is drawn as
// (the toolkit calls a radio button that is not auto-exclusive a check
// box), labelled by the group it sits in.
class TButtonAccessible : public QAccessibleWidget {
public:
    explicit TButtonAccessible(QAbstractButton* b) : QAccessibleWidget(b, RoleOf(b)) {
        addControllingSignal(QStringLiteral("clicked(bool)"));
    }

    static QAccessible::Role RoleOf(const QAbstractButton* b) {
        if (qobject_cast<const QRadioButton*>(b))
            return QAccessible::RadioButton;
        if (qobject_cast<const QCheckBox*>(b))
            return QAccessible::CheckBox;
        return QAccessible::Button;
    }

    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (!Button()->accessibleName().isEmpty())
                return Button()->accessibleName();
            QString plain;
            const QString shown = Button()->text();
            for (qsizetype i = 0; i < shown.size(); ++i) {
                if (shown[i] == u'&' && i + 1 < shown.size())
                    ++i;
                plain += shown[i];
            }
            return plain;
        }
        if (t == QAccessible::Accelerator) {
            const QString shown = Button()->text();
            for (qsizetype i = 0; i + 1 < shown.size(); ++i)
                if (shown[i] == u'&' && shown[i + 1] != u'&')
                    return QStringLiteral("Alt+") + shown[i + 1].toUpper();
            return {};
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        QAbstractButton* b = Button();
        if (b->isCheckable()) {
            s.checkable = true;
            s.checked = b->isChecked();
        }
        if (b->isDown())
            s.pressed = true;
        if (auto* push = qobject_cast<QPushButton*>(b); push && push->isDefault())
            s.defaultButton = true;
        return s;
    }

    Relations relations(QAccessible::Relation match) const override {
        Relations rels = QAccessibleWidget::relations(match);
        AddCaptionsOf(widget(), match, rels);
        return rels;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled())
            names << (Button()->isCheckable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& name) override {
        if (!widget()->isEnabled())
            return;
        if (name == pressAction() || name == toggleAction())
            Button()->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (object == QCoreApplication::instance() && className == QLatin1String("QApplication"))
        return new TApplicationAccessible;
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    if (qobject_cast<WindowWidget*>(widget))
        return className == QLatin1String(WindowWidget::staticMetaObject.className())
                   ? new TWindowAccessible(widget)
                   : nullptr;
    if (IsShade(widget))
        return new TShadeAccessible(widget);
    // Our buttons are the ones on our windows. (The toolkit asks for the
    // interface while the button is still being made: its parent is all
    // there is to go by.)
    if (auto* button = qobject_cast<QAbstractButton*>(widget);
        button && qobject_cast<WindowWidget*>(widget->parentWidget()))
        return new TButtonAccessible(button);
    return nullptr;
}

// An entry's focus told in this turn of the event loop: the list's own
// focus that follows it (in the same call that moved the focus) is the
// same news. A later focus on the list, after the window was away, is not.
QPointer<QObject> EntryFocusObject;
int EntryFocusChild = -1;

void RememberEntryFocus(QObject* view, int child) {
    EntryFocusObject = view;
    EntryFocusChild = child;
    QTimer::singleShot(0, [] {
        EntryFocusObject = nullptr;
        EntryFocusChild = -1;
    });
}

void OnUpdate(QAccessibleEvent* event);

// The platform's own handler is the one that runs while ours is away.
void Tell(QAccessibleEvent* event) {
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&OnUpdate);
}

// A list view that gets the focus tells the entry it is on first, then
// itself: a screen reader ends up on the list and never says the entry.
// The list's own focus becomes its current entry's, told once; an entry's
// focus in a list without the focus is not told at all.
void OnUpdate(QAccessibleEvent* event) {
    auto* view = qobject_cast<QAbstractItemView*>(event->object());
    if (event->type() != QAccessible::Focus || !view) {
        Tell(event);
        return;
    }
    if (event->child() >= 0) {
        // The toolkit's list tells its current entry as focused whenever
        // the entry changes, also when the program selects one in a list
        // that does not have the focus (a dialog filling its lists): a
        // screen reader would jump there.
        if (!view->hasFocus())
            return;
        RememberEntryFocus(view, event->child());
        Tell(event);
        return;
    }
    const QModelIndex current = view->currentIndex();
    if (!current.isValid()) {
        Tell(event);
        return;
    }
    if (EntryFocusObject == view && EntryFocusChild == current.row())
        return;
    QAccessibleEvent entry(view, QAccessible::Focus);
    entry.setChild(current.row());
    RememberEntryFocus(view, current.row());
    Tell(&entry);
}

} // namespace

void InstallAccessibility() {
    static bool done = false;
    if (done)
        return;
    done = true;
    QAccessible::installFactory(&Factory);
    QAccessible::installUpdateHandler(&OnUpdate);
}

void NameByCaption(QWidget* control) {
    const QList<QWidget*> captions = CaptionsAround(control);
    if (!captions.isEmpty())
        control->setAccessibleName(ShadeTitle(captions.last()));
}

void SetNativeAccessibleName(HWND hwnd, const char* name) {
    QWidget* widget = WidgetOf(hwnd);
    if (!widget)
        return;
    QString text = DecodeText(name, int(std::strlen(name)));
    // The widget announces the change to assistive technology itself
    // (QAccessible::NameChanged); the same name again would only be noise.
    if (widget->accessibleName() != text)
        widget->setAccessibleName(text);
}

void SetNativeAccessibleDescription(HWND hwnd, const char* description) {
    QWidget* widget = WidgetOf(hwnd);
    if (!widget)
        return;
    QString text = DecodeText(description, int(std::strlen(description)));
    if (widget->accessibleDescription() != text)
        widget->setAccessibleDescription(text);
}

std::string AccessibleColorName(DWORD color) {
    struct Named {
        DWORD Color;
        const char* Name;
    };
    // The sixteen colours of the standard palette, 0x00BBGGRR.
    static const Named names[] = {
        {0x000000, "black"},       {0xFFFFFF, "white"},       {0x808080, "grey"},
        {0xC0C0C0, "light grey"},  {0x0000FF, "red"},         {0x000080, "dark red"},
        {0x00FF00, "green"},       {0x008000, "dark green"},  {0xFF0000, "blue"},
        {0x800000, "dark blue"},   {0x00FFFF, "yellow"},      {0x008080, "olive"},
        {0xFFFF00, "cyan"},        {0x808000, "teal"},        {0xFF00FF, "magenta"},
        {0x800080, "purple"},
    };
    color &= 0x00FFFFFF;
    for (const Named& n : names)
        if (n.Color == color)
            return n.Name;
    char text[48];
    std::snprintf(text, sizeof text, "red %u, green %u, blue %u", unsigned(color & 0xFF),
                  unsigned((color >> 8) & 0xFF), unsigned((color >> 16) & 0xFF));
    return text;
}

std::string AccessibleNameForTest(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    QAccessibleInterface* face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!face)
        return {};
    return face->text(QAccessible::Name).toStdString();
}

std::string AccessibleDescriptionForTest(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    QAccessibleInterface* face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!face)
        return {};
    return face->text(QAccessible::Description).toStdString();
}

} // namespace win::qt

// What a screen reader is told about our windows and controls, on top of
// the toolkit's own accessibility: windows are frames and dialogs, BWCC's
// shades are the named groups a dialog's controls sit in (their parents in
// the tree, as a toolkit group box is its controls' parent), controls are
// labelled by the group around them, a dialog's texts are read as its
// description, and a list that takes the focus hands it to one of its
// entries, once.
#include "win/toolkit/accessible.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QTextDocument>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <cstring>

#include "win/qt/accessiblecaption.h"
#include "win/qt/fontstore.h"
#include "win/qt/nativeclass.h"
#include "win/qt/windowwidget.h"

namespace win::toolkit {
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

// What SetNativeAccessibleDescription gives a window to be read after its name.
constexpr const char* SpokenDescriptionProperty = "tickwell.spokenDescription";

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

// The group a control of ours is a child of in the tree: the innermost
// titled shade around it. A screen reader then says the group as the
// focus comes into it ("Options panel"), once, and the control by its own
// name; a label that is a sibling would be read in place of the name.
// The toolkit's lists keep their place under the window (their interface
// is the toolkit's own) and are labelled by the group instead.
// Radio buttons stay where they are: a screen reader names their group
// by their label ("Face. Analog. radio button"), and a group around them
// would be said twice.
bool Adopted(const QWidget* w) {
    if (w->isWindow() || qobject_cast<const QRadioButton*>(w))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const WindowWidget*>(w);
}

QWidget* GroupOf(const QWidget* control) {
    if (!Adopted(control))
        return nullptr;
    QWidget* innermost = nullptr;
    for (QWidget* caption : CaptionsAround(control))
        if (!innermost || innermost->geometry().contains(caption->geometry()))
            innermost = caption;
    return innermost;
}

// A window's children in the tree: its child widgets as the toolkit lists
// them, less those that sit in a group.
QList<QWidget*> TreeChildrenOf(const QWidget* w) {
    QList<QWidget*> found;
    for (QObject* o : w->children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (child && !child->isWindow() && !GroupOf(child))
            found.append(child);
    }
    return found;
}

// A group's children in the tree: the controls it is the group of.
QList<QWidget*> GroupChildrenOf(const QWidget* shade) {
    QList<QWidget*> found;
    for (QWidget* w : ControlsInside(shade))
        if (GroupOf(w) == shade)
            found.append(w);
    return found;
}

QAccessibleInterface* FaceAt(const QList<QWidget*>& widgets, int index) {
    if (index < 0 || index >= widgets.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(widgets[index]);
}

int IndexOfFace(const QList<QWidget*>& widgets, const QAccessibleInterface* child) {
    if (!child || !child->object())
        return -1;
    return int(widgets.indexOf(qobject_cast<QWidget*>(child->object())));
}

// A text of a dialog (not an icon): what the dialog says, read with its
// name when it opens.
bool IsDialogText(const QWidget* w) {
    auto* label = qobject_cast<const QLabel*>(w);
    return label && !label->isWindow() && label->pixmap().isNull() && !label->text().isEmpty() &&
           qobject_cast<WindowWidget*>(label->parentWidget()) && label->parentWidget()->isWindow() &&
           label->parentWidget()->windowType() == Qt::Dialog;
}

QString PlainText(const QLabel* label) {
    if (label->textFormat() == Qt::PlainText)
        return label->text();
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

// The dialog's texts in their order, one sentence.
QString DialogText(const QWidget* dialog) {
    QStringList parts;
    for (QObject* o : dialog->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && IsDialogText(w) && !w->isHidden())
            parts << PlainText(static_cast<QLabel*>(w)).simplified();
    }
    parts.removeAll(QString());
    return parts.join(u' ');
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

    // A dialog's texts are what it says: read after its name, as the text
    // of a message box is. A description set by the program comes first.
    QString text(QAccessible::Text t) const override {
        QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Description && own.isEmpty())
            own = widget()->property(SpokenDescriptionProperty).toString();
        if (t != QAccessible::Description || !widget()->isWindow() ||
            widget()->windowType() != Qt::Dialog)
            return own;
        const QString said = DialogText(widget());
        return own.isEmpty() ? said : said.isEmpty() ? own : own + u' ' + said;
    }

    QAccessibleInterface* parent() const override {
        if (QWidget* group = GroupOf(widget()))
            return QAccessible::queryAccessibleInterface(group);
        return QAccessibleWidget::parent();
    }

    int childCount() const override { return int(TreeChildrenOf(widget()).size()); }
    QAccessibleInterface* child(int index) const override {
        return FaceAt(TreeChildrenOf(widget()), index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return IndexOfFace(TreeChildrenOf(widget()), child);
    }

    Relations relations(QAccessible::Relation match) const override {
        Relations rels = QAccessibleWidget::relations(match);
        if (!widget()->isWindow())
            AddCaptionsOf(widget(), match, rels);
        return rels;
    }
};

// A STATIC control: a text, named by what it shows, or an icon. A
// dialog's texts together are its description; each says so by a relation
// to the dialog (the toolkit has no "description for", and "label for" is
// what it has), so that a screen reader reads them once, as the
// description, and not only those it takes for sentences. The dialog does
// not claim them as its label: its name stays its title.
class TStaticAccessible : public QAccessibleWidget {
public:
    explicit TStaticAccessible(QLabel* l) : QAccessibleWidget(l, QAccessible::StaticText) {}

    QLabel* Label() const { return static_cast<QLabel*>(widget()); }

    QAccessible::Role role() const override {
        return Label()->pixmap().isNull() ? QAccessible::StaticText : QAccessible::Graphic;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && role() == QAccessible::StaticText)
            return PlainText(Label()).simplified();
        return QAccessibleWidget::text(t);
    }

    Relations relations(QAccessible::Relation match) const override {
        Relations rels = QAccessibleWidget::relations(match);
        if ((match & QAccessible::Labelled) && IsDialogText(widget()))
            if (QAccessibleInterface* dialog =
                    QAccessible::queryAccessibleInterface(widget()->parentWidget()))
                rels.append({dialog, QAccessible::Labelled});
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

    int childCount() const override { return int(GroupChildrenOf(widget()).size()); }
    QAccessibleInterface* child(int index) const override {
        return FaceAt(GroupChildrenOf(widget()), index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return IndexOfFace(GroupChildrenOf(widget()), child);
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

    QAccessibleInterface* parent() const override {
        if (QWidget* group = GroupOf(widget()))
            return QAccessible::queryAccessibleInterface(group);
        return QAccessibleWidget::parent();
    }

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
    if (auto* label = qobject_cast<QLabel*>(widget);
        label && className == QLatin1String("QLabel") &&
        qobject_cast<WindowWidget*>(widget->parentWidget()))
        return new TStaticAccessible(label);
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
    // With the window menu open the keyboard is the menu's, and the window
    // it belongs to stays the active one. The window system still hands the
    // focus back to that window once the menu has grabbed the keyboard, and
    // the toolkit tells that as the window being activated again: a screen
    // reader would say the window after the menu's first entry, as if the
    // menu had closed.
    if (event->type() == QAccessible::StateChanged && QApplication::activePopupWidget() &&
        event->object() != QApplication::activePopupWidget() &&
        static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().active)
        return;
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

// Kept beside the widget rather than as its description: the toolkit
// announces a changed description with the window object where the text
// belongs, which a screen reader speaks as "bad content", once a minute for
// the clock. The text is read when asked for (the window's focus, "where
// am I"), and no change is announced.
void SetNativeAccessibleDescription(HWND hwnd, const char* description) {
    QWidget* widget = WidgetOf(hwnd);
    if (!widget)
        return;
    widget->setProperty(SpokenDescriptionProperty,
                        DecodeText(description, int(std::strlen(description))));
}

} // namespace win::toolkit

// The system menu as a popup at the pointer, or at the window when the
// keyboard opened it. It does not block: the clock keeps ticking while the
// menu is open, and a choice arrives as a message.
#include <algorithm>

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "win/qt/nativeclass.h"
#include "win/toolkit/nativewindow.h"
#include "win/qt/openpopups.h"

namespace win::toolkit {
namespace {

// Home and End go to the first and the last entry that can be chosen, as
// in any menu; the toolkit's menu uses them only to scroll.
class TSystemMenu : public QMenu {
public:
    QAction* Choosable(bool last) const {
        QList<QAction*> list = actions();
        if (last)
            std::reverse(list.begin(), list.end());
        for (QAction* a : list)
            if (!a->isSeparator() && a->isEnabled() && a->isVisible())
                return a;
        return nullptr;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End) &&
            event->modifiers() == Qt::NoModifier) {
            if (QAction* a = Choosable(event->key() == Qt::Key_End))
                setActiveAction(a);
            event->accept();
            return;
        }
        QMenu::keyPressEvent(event);
    }
};

} // namespace

QPointer<QMenu>& OpenMenu() {
    static QPointer<QMenu> menu;
    return menu;
}

void PopupMenu(HWND hwnd, const MenuEntry* entries, int count, void (*chosen)(HWND, UINT),
               const char* title, bool atWindow) {
    if (OpenMenu())
        OpenMenu()->close();
    auto* menu = new TSystemMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The name a screen reader gives the menu when it opens.
    const QString name = QString::fromUtf8(title ? title : "");
    menu->setTitle(name);
    menu->setWindowTitle(name);
    for (int i = 0; i < count; ++i) {
        if (!entries[i].Text) {
            menu->addSeparator();
            continue;
        }
        // "&Close\tAlt+F4": the text after the tab is the entry's shortcut,
        // shown on the right and told as its key binding, not read as part
        // of its name. The window itself answers the key.
        const QString text = QString::fromLatin1(entries[i].Text);
        const qsizetype tab = text.indexOf(u'\t');
        QAction* action = menu->addAction(tab < 0 ? text : text.left(tab));
        if (tab >= 0) {
            action->setShortcut(QKeySequence::fromString(text.mid(tab + 1)));
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        action->setEnabled(!entries[i].Grayed);
        UINT id = entries[i].Id;
        QObject::connect(action, &QAction::triggered, [hwnd, id, chosen] { chosen(hwnd, id); });
    }
    OpenMenu() = menu;
    QPoint at = QCursor::pos();
    if (atWindow)
        if (QWidget* widget = WidgetOf(hwnd))
            at = widget->mapToGlobal(QPoint(0, 0));
    menu->popup(at);
    // The first entry that can be chosen has the focus from the start, so
    // a screen reader says where the user is and the arrows start there.
    if (QAction* first = menu->Choosable(false))
        menu->setActiveAction(first);
}

} // namespace win::toolkit

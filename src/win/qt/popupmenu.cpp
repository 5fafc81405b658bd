// The system menu as a popup at the pointer. It does not block: the clock
// keeps ticking while the menu is open, and a choice arrives as a message.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>

#include "win/toolkit/nativewindow.h"
#include "win/toolkit/popuptesting.h"

namespace win::qt {
namespace {

QPointer<QMenu>& OpenMenu() {
    static QPointer<QMenu> menu;
    return menu;
}

} // namespace

void PopupMenu(HWND hwnd, const MenuEntry* entries, int count, void (*chosen)(HWND, UINT)) {
    if (OpenMenu())
        OpenMenu()->close();
    auto* menu = new QMenu;
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < count; ++i) {
        if (!entries[i].Text) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromLatin1(entries[i].Text));
        action->setEnabled(!entries[i].Grayed);
        UINT id = entries[i].Id;
        QObject::connect(action, &QAction::triggered, [hwnd, id, chosen] { chosen(hwnd, id); });
    }
    OpenMenu() = menu;
    menu->popup(QCursor::pos());
}

std::vector<PopupItem> OpenPopupItems() {
    std::vector<PopupItem> items;
    if (!OpenMenu())
        return items;
    for (QAction* a : OpenMenu()->actions())
        items.push_back({a->isSeparator() ? std::string() : a->text().toStdString(), a->isSeparator(),
                         a->isEnabled()});
    return items;
}

bool TriggerOpenPopupItem(int position) {
    if (!OpenMenu())
        return false;
    QList<QAction*> actions = OpenMenu()->actions();
    if (position < 0 || position >= actions.size() || actions[position]->isSeparator() ||
        !actions[position]->isEnabled())
        return false;
    QPointer<QMenu> menu = OpenMenu();
    actions[position]->trigger();
    if (menu)
        menu->close();
    return true;
}

void CloseOpenPopup() {
    if (OpenMenu())
        OpenMenu()->close();
}

} // namespace win::qt

// The widget <-> window table, and the focus chain of native children.
#include "win/qt/nativeclass.h"

#include <map>

#include <QPointer>

#include "win/windows.h"

namespace win::toolkit {
namespace {

// Never freed, so widgets destroyed late during exit can still be unregistered.
std::map<const QWidget*, HWND>& Handles() {
    static auto* handles = new std::map<const QWidget*, HWND>;
    return *handles;
}

// The last child of each parent that takes the focus with Tab.
std::map<const QWidget*, QPointer<QWidget>>& LastTabStop() {
    static auto* last = new std::map<const QWidget*, QPointer<QWidget>>;
    return *last;
}

} // namespace

void RegisterWidget(QWidget* widget, HWND hwnd) {
    if (widget)
        Handles()[widget] = hwnd;
}

// Both tables are keyed by address: an entry left behind could be taken for a new widget allocated
// at the same place.
void UnregisterWidget(QWidget* widget) {
    Handles().erase(widget);
    LastTabStop().erase(widget);
}

void KeepTabOrder(QWidget* parent, QWidget* child) {
    QPointer<QWidget>& last = LastTabStop()[parent];
    // Children A, B, C added in turn are linked A to B, then B to C. A last child since deleted or
    // moved to another parent is not linked.
    if (last && last != child && last->parentWidget() == parent)
        QWidget::setTabOrder(last, child);
    last = child;
}

QWidget* WidgetOf(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd))
        return nullptr;
    for (auto& [widget, h] : Handles())
        if (h == hwnd)
            return const_cast<QWidget*>(widget);
    return nullptr;
}

HWND HandleOf(const QWidget* widget) {
    auto& handles = Handles();
    // An inner widget, such as a list's viewport, finds its control's window this way; entries
    // whose window is gone are passed over.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto it = handles.find(w);
        if (it != handles.end() && IsWindow(it->second))
            return it->second;
    }
    return nullptr;
}

} // namespace win::toolkit

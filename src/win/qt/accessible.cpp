#include "win/toolkit/accessible.h"

#include <QAccessible>
#include <QWidget>

#include <cstring>

#include "win/qt/fontstore.h"
#include "win/qt/nativeclass.h"

namespace win::qt {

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

std::string AccessibleNameForTest(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    QAccessibleInterface* face = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    if (!face)
        return {};
    return face->text(QAccessible::Name).toStdString();
}

} // namespace win::qt

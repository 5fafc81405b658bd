#include "win/qt/dialogwindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <climits>

#include "win/qt/nativeclass.h"
#include "win/windows.h"

namespace win::qt {

// An explicit enable of a window holds even under a disabled parent.
void KeepDialogEnabled(HWND dialog) {
    QWidget* widget = WidgetOf(dialog);
    if (widget && widget->isWindow() && IsWindowEnabled(dialog))
        widget->setEnabled(true);
}

RECT MonitorWorkArea(const RECT& rect) {
    const QRect wanted(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
    QScreen* best = nullptr;
    long long bestArea = -1;
    long long bestDistance = LLONG_MAX;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        const QRect common = g.intersected(wanted);
        const long long area = common.isEmpty() ? 0 : 1LL * common.width() * common.height();
        const QPoint d = g.center() - wanted.center();
        const long long distance = 1LL * d.x() * d.x() + 1LL * d.y() * d.y();
        if (area > bestArea || (area == bestArea && distance < bestDistance)) {
            best = screen;
            bestArea = area;
            bestDistance = distance;
        }
    }
    if (!best)
        best = QGuiApplication::primaryScreen();
    if (!best)
        return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const QRect a = best->availableGeometry();
    return RECT{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
}

namespace {

class TReachable : public QObject {
public:
    TReachable(QWidget* dialog, QWidget* owner)
        : QObject(dialog), Dialog(dialog), Owner(owner),
          OwnerWasMinimized(owner && owner->isMinimized()) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == Dialog && event->type() == QEvent::WindowStateChange &&
            Dialog->isMinimized())
            // After the toolkit has taken in the new state.
            QTimer::singleShot(0, this, [this] { Restore(); });
        return false;
    }

private:
    void Restore() {
        if (!Dialog || !Dialog->isMinimized())
            return;
        if (Owner && Owner->isMinimized() && !OwnerWasMinimized)
            Owner->showNormal();
        Dialog->showNormal();
        Dialog->raise();
        Dialog->activateWindow();
    }

    QPointer<QWidget> Dialog;
    QPointer<QWidget> Owner;
    bool OwnerWasMinimized;
};

} // namespace

void KeepDialogReachable(HWND dialog, HWND owner) {
    QWidget* widget = WidgetOf(dialog);
    if (!widget || !widget->isWindow())
        return;
    if (GetWindowLong(dialog, GWL_STYLE) & WS_MINIMIZEBOX)
        return;
    QWidget* ownerWidget = owner ? WidgetOf(owner) : nullptr;
    widget->installEventFilter(new TReachable(widget, ownerWidget ? ownerWidget->window() : nullptr));
}

bool ShiftPressed() {
    return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
}

} // namespace win::qt

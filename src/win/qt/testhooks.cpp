// The seam's half of win/user/testing.h: input and window-manager actions
// delivered to the widgets the way the toolkit delivers them.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include "win/qt/nativeclass.h"
#include "win/qt/nativetesting.h"
#include "win/qt/windowwidget.h"
#include "win/user/testing.h"
#include "win/user/windowrecord.h"

namespace win::user {

void SendMouseForTest(HWND hwnd, MouseAction action, int x, int y, bool right, unsigned long time) {
    WindowRecord* w = Find(hwnd);
    if (!w || !w->Native)
        return;
    QWidget* widget = win::qt::WindowWidgetOfNative(w->Native);
    if (!widget)
        return;
    QPointF local(x + w->Border(), y + w->Border());
    QPointF global = widget->mapToGlobal(local);
    Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    QEvent::Type type = action == MouseAction::Press     ? QEvent::MouseButtonPress
                        : action == MouseAction::Release ? QEvent::MouseButtonRelease
                                                         : QEvent::MouseMove;
    Qt::MouseButtons buttons = action == MouseAction::Press ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, local, local, global, action == MouseAction::Move ? Qt::NoButton : button, buttons,
                      Qt::NoModifier);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(widget, &event);
    win::qt::RunDeferred();
}

void PostMouseForTest(HWND hwnd, MouseAction action, int x, int y) {
    WindowRecord* w = Find(hwnd);
    QWidget* widget = w ? win::qt::WindowWidgetOfNative(w->Native) : nullptr;
    if (!widget)
        return;
    QPointF local(x + w->Border(), y + w->Border());
    QPointF global = widget->mapToGlobal(local);
    QEvent::Type type = action == MouseAction::Press     ? QEvent::MouseButtonPress
                        : action == MouseAction::Release ? QEvent::MouseButtonRelease
                                                         : QEvent::MouseMove;
    Qt::MouseButton button = action == MouseAction::Move ? Qt::NoButton : Qt::LeftButton;
    Qt::MouseButtons buttons = action == MouseAction::Release ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QCoreApplication::postEvent(widget, new QMouseEvent(type, local, local, global, button, buttons, Qt::NoModifier));
}

void SendKeyForTest(HWND hwnd, int key, const char* text, bool alt) {
    // Any window's widget: a control that leaves the key alone passes it
    // on to its dialog, as the toolkit does.
    QWidget* widget = win::qt::WidgetOf(hwnd);
    if (!widget)
        return;
    QKeyEvent event(QEvent::KeyPress, key, alt ? Qt::AltModifier : Qt::NoModifier,
                    QString::fromLatin1(text ? text : ""));
    QCoreApplication::sendEvent(widget, &event);
    win::qt::RunDeferred();
}

void RequestCloseForTest(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (QWidget* widget = w ? win::qt::WindowWidgetOfNative(w->Native) : nullptr)
        widget->close();
    win::qt::RunDeferred();
}

void MinimizeNativelyForTest(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (QWidget* widget = w ? win::qt::WindowWidgetOfNative(w->Native) : nullptr)
        widget->setWindowState(widget->windowState() | Qt::WindowMinimized);
    win::qt::RunDeferred();
}

NativeWindowInfo NativeInfoForTest(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    return w ? win::qt::NativeInfoOf(w->Native) : NativeWindowInfo{};
}

void SetFrameMarginsForTest(const RECT* margins) { win::qt::SetFrameMarginsForTest(margins); }

std::vector<DWORD> ControlPictureForTest(HWND control, int width, int* height) {
    std::vector<DWORD> pixels;
    QWidget* widget = win::qt::WidgetOf(control);
    if (height)
        *height = 0;
    if (!widget || widget->isWindow())
        return pixels;
    const QSize own = widget->size();
    if (width > 0)
        widget->resize(width, own.height());
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    widget->resize(own);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(DWORD(image.pixel(x, y) & 0xFFFFFF));
    if (height)
        *height = image.height();
    return pixels;
}

RECT ButtonCaptionForTest(HWND control) {
    auto* button = qobject_cast<QAbstractButton*>(win::qt::WidgetOf(control));
    const bool box = qobject_cast<QCheckBox*>(button) != nullptr;
    if (!button || !(box || qobject_cast<QRadioButton*>(button)))
        return RECT{};
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect contents = button->style()->subElementRect(
        box ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    const int advance = button->fontMetrics().horizontalAdvance(text);
    const int height = button->fontMetrics().height();
    const int top = contents.top() + (contents.height() - height) / 2;
    return RECT{contents.left(), top, contents.left() + advance, top + height};
}

} // namespace win::user

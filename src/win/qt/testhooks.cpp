// The toolkit's half of the test hooks: input and window-manager actions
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
#include <QString>
#include <QtGlobal>

#include <cstdio>

#include "win/qt/nativeclass.h"
#include "win/qt/windowwidget.h"
#include "win/toolkit/nativetesting.h"

namespace win::qt {

namespace {

QEvent::Type EventType(NativeMouse action) {
    return action == NativeMouse::Press     ? QEvent::MouseButtonPress
           : action == NativeMouse::Release ? QEvent::MouseButtonRelease
                                            : QEvent::MouseMove;
}

} // namespace

void SendNativeMouseForTest(NativeWindow* native, NativeMouse action, int x, int y, bool right,
                            unsigned long time) {
    QWidget* widget = WindowWidgetOfNative(native);
    if (!widget)
        return;
    QPointF local(x, y);
    QPointF global = widget->mapToGlobal(local);
    Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    Qt::MouseButtons buttons = action == NativeMouse::Press ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(EventType(action), local, local, global,
                      action == NativeMouse::Move ? Qt::NoButton : button, buttons, Qt::NoModifier);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(widget, &event);
    RunDeferred();
}

void PostNativeMouseForTest(NativeWindow* native, NativeMouse action, int x, int y) {
    QWidget* widget = WindowWidgetOfNative(native);
    if (!widget)
        return;
    QPointF local(x, y);
    QPointF global = widget->mapToGlobal(local);
    Qt::MouseButton button = action == NativeMouse::Move ? Qt::NoButton : Qt::LeftButton;
    Qt::MouseButtons buttons =
        action == NativeMouse::Release ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QCoreApplication::postEvent(widget, new QMouseEvent(EventType(action), local, local, global,
                                                        button, buttons, Qt::NoModifier));
}

void SendNativeKeyForTest(HWND hwnd, int key, const char* text, bool alt) {
    // Any window's widget: a control that leaves the key alone passes it
    // on to its dialog, as the toolkit does.
    QWidget* widget = WidgetOf(hwnd);
    if (!widget)
        return;
    QKeyEvent event(QEvent::KeyPress, key, alt ? Qt::AltModifier : Qt::NoModifier,
                    QString::fromLatin1(text ? text : ""));
    QCoreApplication::sendEvent(widget, &event);
    RunDeferred();
}

void CloseNativeForTest(NativeWindow* native) {
    if (QWidget* widget = WindowWidgetOfNative(native))
        widget->close();
    RunDeferred();
}

void MinimizeNativeForTest(NativeWindow* native) {
    if (QWidget* widget = WindowWidgetOfNative(native))
        widget->setWindowState(widget->windowState() | Qt::WindowMinimized);
    RunDeferred();
}

RECT NativeButtonCaptionForTest(HWND control) {
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(control));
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

std::vector<DWORD> NativeControlPictureForTest(HWND control, int width, int* height) {
    std::vector<DWORD> pixels;
    QWidget* widget = WidgetOf(control);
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

namespace {
QtMessageHandler NoticesPassedOn = nullptr;

void DropOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support ")))
        return;
    if (NoticesPassedOn)
        NoticesPassedOn(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}
} // namespace

void QuietOffscreenNoticesForTest() {
    // The handler before ours: the toolkit's default one when none was set.
    if (!NoticesPassedOn)
        NoticesPassedOn = qInstallMessageHandler(DropOffscreenNotices);
}

} // namespace win::qt

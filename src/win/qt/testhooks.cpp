// The toolkit's half of the test hooks, in the tests' library only: input
// and window-manager actions delivered to the widgets the way the toolkit
// delivers them, the stand-ins for the desktop's answers, and what the
// screen and a screen reader are shown.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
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

#include <algorithm>
#include <cstdio>

#include "win/gdi/surface.h"
#include "win/qt/fontstore.h"
#include "win/qt/nativeclass.h"
#include "win/qt/openpopups.h"
#include "win/qt/standins.h"
#include "win/qt/windowwidget.h"
#include "win/toolkit/accessible.h"
#include "win/toolkit/font.h"
#include "win/toolkit/hidpi.h"
#include "win/toolkit/nativetesting.h"
#include "win/toolkit/popuptesting.h"

namespace win::toolkit {

namespace {

QEvent::Type EventType(NativeMouse action) {
    return action == NativeMouse::Press     ? QEvent::MouseButtonPress
           : action == NativeMouse::Release ? QEvent::MouseButtonRelease
                                            : QEvent::MouseMove;
}

} // namespace

// Delivers the event at once through sendEvent, so the widget's handlers have finished before
// RunDeferred is called and before this returns. The event can live on the stack because sendEvent
// does not take ownership. With no widget behind the window it does nothing.
void SendNativeMouseForTest(NativeWindow* native, NativeMouse action, int x, int y, bool right,
                            unsigned long time) {
    QWidget* widget = WindowWidgetOfNative(native);
    if (!widget)
        return;
    QPointF local(x, y);
    QPointF global = widget->mapToGlobal(local);
    Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    // The held buttons are those after the event, as the toolkit reports them: a press includes
    // its own button, a release no longer does. A move sent here has none held, so it is a hover;
    // PostNativeMouseForTest is the one that makes a drag.
    Qt::MouseButtons buttons = action == NativeMouse::Press ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(EventType(action), local, local, global,
                      action == NativeMouse::Move ? Qt::NoButton : button, buttons, Qt::NoModifier);
    // An event built by hand carries no time of its own, so a handler that compares timestamps
    // sees the time the caller chose.
    event.setTimestamp(time);
    QCoreApplication::sendEvent(widget, &event);
    RunDeferred();
}

// Queues the event instead of delivering it: the handlers run when the event loop next takes
// posted events, not before this returns. The global position is worked out now, so a window moved
// in between still gets the old one.
void PostNativeMouseForTest(NativeWindow* native, NativeMouse action, int x, int y) {
    QWidget* widget = WindowWidgetOfNative(native);
    if (!widget)
        return;
    QPointF local(x, y);
    QPointF global = widget->mapToGlobal(local);
    // Left button only. A press gives button left with left held, a move gives no button with left
    // held (a drag), a release gives button left with none held.
    Qt::MouseButton button = action == NativeMouse::Move ? Qt::NoButton : Qt::LeftButton;
    Qt::MouseButtons buttons =
        action == NativeMouse::Release ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    // The event queue takes ownership and deletes the event after delivery, so it must come from
    // the heap.
    QCoreApplication::postEvent(widget, new QMouseEvent(EventType(action), local, local, global,
                                                        button, buttons, Qt::NoModifier));
}

void SendNativeKeyForTest(HWND hwnd, int key, const char* text, bool alt) {
    // Any window's widget: a control that leaves the key alone passes it
    // on to its dialog, as the toolkit does.
    QWidget* widget = WidgetOf(hwnd);
    if (!widget)
        return;
    // A press only, with no release after it. The text is read as Latin-1, one character per byte;
    // null gives a key without text.
    QKeyEvent event(QEvent::KeyPress, key, alt ? Qt::AltModifier : Qt::NoModifier,
                    QString::fromLatin1(text ? text : ""));
    QCoreApplication::sendEvent(widget, &event);
    RunDeferred();
}

// close() asks the widget through a close event, which it may refuse; the answer is not passed on
// to the caller.
void CloseNativeForTest(NativeWindow* native) {
    if (QWidget* widget = WindowWidgetOfNative(native))
        widget->close();
    RunDeferred();
}

void MinimizeNativeForTest(NativeWindow* native) {
    // The flag is added to the present state, so a maximized window keeps that state underneath
    // and returns to it when restored.
    if (QWidget* widget = WindowWidgetOfNative(native))
        widget->setWindowState(widget->windowState() | Qt::WindowMinimized);
    RunDeferred();
}

// Works out where the style puts the caption of a check box or radio button, in the button's own
// coordinates. Any other control, or none, gives an empty rectangle.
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
    // Mnemonic marks take no room on the screen, so they must go before measuring: "&Font" is
    // measured as "Font".
    text.remove(QLatin1Char('&'));
    const int advance = button->fontMetrics().horizontalAdvance(text);
    const int height = button->fontMetrics().height();
    // The caption is one line centred in the contents: with contents from 0, 20 high, and a font
    // 14 high, it runs from 3 to 17.
    const int top = contents.top() + (contents.height() - height) / 2;
    return RECT{contents.left(), top, contents.left() + advance, top + height};
}

// Paints a child control off the screen, at another width if one above zero is given, and returns
// its pixels row by row as 0x00RRGGBB. A missing or top-level widget gives no pixels and height 0.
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
    // The resize was only for the picture; without this the control would keep the test's width.
    widget->resize(own);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            pixels.push_back(DWORD(image.pixel(x, y) & 0xFFFFFF));
    if (height)
        *height = image.height();
    return pixels;
}

namespace {
// The handler that was in place before DropOffscreenNotices; null also means ours has not been
// installed yet.
QtMessageHandler NoticesPassedOn = nullptr;

void DropOffscreenNotices(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support ")))
        return;
    // Still null for a message that arrives after installation but before the old handler is
    // stored; such a message goes to stderr rather than being lost.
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

NativeWindowInfo NativeInfoOf(const NativeWindow* native) {
    NativeWindowInfo info;
    if (!native || !native->Widget)
        return info;
    QWidget* w = native->Widget;
    info.Exists = true;
    info.Visible = w->isVisible();
    info.Enabled = w->isEnabled();
    QRect g = w->geometry();
    // Built from width and height because QRect's right() is the last pixel inside, while RECT's
    // right lies one past it: left 10 and width 100 give 110, not 109.
    info.Geometry = RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
    if (w->isWindow()) {
        // The window handle exists only once the native window has been created; until then the
        // widget's own flags are the ones to report.
        Qt::WindowFlags flags = w->windowHandle() ? w->windowHandle()->flags() : w->windowFlags();
        info.Frameless = flags.testFlag(Qt::FramelessWindowHint);
        info.StaysOnTop = native->TopMost;
        info.Minimized = w->windowState().testFlag(Qt::WindowMinimized);
        info.Title = w->windowTitle().toStdString();
        info.HasIcon = !w->windowIcon().isNull();
        info.Dialog = (w->windowType() == Qt::Dialog);
        info.TransientParent = w->windowHandle() && w->windowHandle()->transientParent();
    }
    info.MinWidth = w->minimumWidth();
    info.MinHeight = w->minimumHeight();
    return info;
}

// --- what a test puts in place of the desktop's answers (standins.h)

void SetMonitorsForTest(const std::vector<NativeMonitor>* monitors) {
    if (monitors)
        TestMonitors() = *monitors;
    else
        TestMonitors().reset();
}

void SetFrameMarginsForTest(const RECT* margins) {
    if (margins)
        TestMargins() = *margins;
    else
        TestMargins().reset();
}

void SetServerStateForTest(const NativeState* state) {
    if (state)
        TestServerState() = *state;
    else
        TestServerState().reset();
}

// --- the scale and the pictures on screen

void SetDeviceScaleForTest(int scale) {
    // Out-of-range scales are pulled to the nearest end: -1 becomes 0.
    TestScale() = std::clamp(scale, 0, gdi::MaxSurfaceScale);
}

namespace {

// Width and Height count device pixels: a widget 100 wide at ratio 2 gives 200, with Ratio telling
// the two apart. The mask drops the opaque alpha byte, so 0xFF112233 becomes 0x00112233.
PaintedImage PaintedOf(const QImage& picture) {
    PaintedImage out;
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    out.Width = image.width();
    out.Height = image.height();
    out.Ratio = image.devicePixelRatio();
    out.Pixels.reserve(std::size_t(out.Width) * std::size_t(out.Height));
    for (int y = 0; y < out.Height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < out.Width; ++x)
            out.Pixels.push_back(row[x] & 0xFFFFFF);
    }
    return out;
}

} // namespace

// Has the widget paint itself anew, so it shows what a repaint would give, not what is on the
// screen now.
PaintedImage PaintedImageForTest(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    return widget ? PaintedOf(widget->grab().toImage()) : PaintedImage{};
}

// Reads back what reached the screen, including pixels flushed past paintEvent by
// PushThroughBackingStore. winId() gives a child widget a native window if it had none.
PaintedImage ScreenImageForTest(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    if (!widget || !widget->screen())
        return {};
    return PaintedOf(widget->screen()->grabWindow(widget->winId()).toImage());
}

double ScreenRatioForTest() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 0;
}

// --- the open popup menu, message boxes and the colour chooser

std::vector<PopupItem> OpenPopupItems() {
    std::vector<PopupItem> items;
    if (!OpenMenu())
        return items;
    // Separators stay in the list with empty text, so an index here is the position
    // TriggerOpenPopupItem takes. A shortcut follows a tab, as in "Copy\tCtrl+C".
    for (QAction* a : OpenMenu()->actions()) {
        std::string text;
        if (!a->isSeparator()) {
            text = a->text().toStdString();
            if (!a->shortcut().isEmpty())
                text += "\t" + a->shortcut().toString().toStdString();
        }
        items.push_back({text, a->isSeparator(), a->isEnabled()});
    }
    return items;
}

bool TriggerOpenPopupItem(int position) {
    if (!OpenMenu())
        return false;
    QList<QAction*> actions = OpenMenu()->actions();
    // Refuses what a user could not choose either; false means nothing was triggered.
    if (position < 0 || position >= actions.size() || actions[position]->isSeparator() ||
        !actions[position]->isEnabled())
        return false;
    // The action's handlers may delete the menu; QPointer then turns null and the close is
    // skipped. trigger() does not close a menu by itself, so the handlers run while it is still
    // open.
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

void SetMessageBoxAutoAnswer(bool on) { AutoAnswerBoxes() = on; }

bool CancelColorDialog() {
    if (!OpenColorDialog())
        return false;
    OpenColorDialog()->reject();
    return true;
}

// --- what the toolkit made of a font, and of a text in it

ResolvedFont DescribeFont(int font) {
    const QFont* made = QtFont(font);
    if (!made)
        return {};
    // QFontInfo describes the font the system matched, which can differ from the family and size
    // asked for in the QFont.
    QFontInfo info(*made);
    return ResolvedFont{WithoutFoundry(info.family()).toStdString(), info.pixelSize(),
                        int(info.weight()), info.italic()};
}

// A composed text is always drawn from its shaping (glyphs with an
// underline or the like are never composed), so the shaping the drawing
// uses tells.
bool ComposedFromGlyphs(int font, const char* text, int length) {
    const ShapedText* shaped = ShapedTextOf(font, text, length);
    return shaped && shaped->Composed;
}

// --- what a screen reader is told

std::string AccessibleNameForTest(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    // The toolkit keeps and frees this interface itself, so it must not be deleted here.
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

// As the toolkit's entry names it: its accessible text, else its text. (The
// toolkit's own interface of a list is brought up to date only while a
// screen reader listens.)
std::string AccessibleListItemNameForTest(HWND list, int index) {
    // Reads the entry from the model, column 0; a control that is not an item view, or an index
    // outside its rows, gives an empty name.
    auto* view = qobject_cast<QAbstractItemView*>(WidgetOf(list));
    if (!view || !view->model() || index < 0 || index >= view->model()->rowCount())
        return {};
    const QModelIndex entry = view->model()->index(index, 0);
    QString name = entry.data(Qt::AccessibleTextRole).toString();
    if (name.isEmpty())
        name = entry.data(Qt::DisplayRole).toString();
    return name.toStdString();
}

} // namespace win::toolkit

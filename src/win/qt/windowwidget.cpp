#include "win/qt/windowwidget.h"

#include <deque>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>

#include "win/gdi/surface.h"
#include "win/qt/keys.h"
#include "win/qt/nativeclass.h"
#include "win/qt/x11names.h"
#include "win/qt/x11push.h"
#include "win/toolkit/nativetesting.h"
#include "win/toolkit/nativeevents.h"
#include "win/qt/framemargins.h"

namespace win::toolkit {
namespace {

std::deque<std::function<void()>>& Pending() {
    static auto* pending = new std::deque<std::function<void()>>;
    return *pending;
}

RECT MarginsOf(const QWidget* w) {
    if (!w->isWindow() || !w->windowHandle())
        return RECT{};
    // A window manager may report the old frame for a moment after the
    // decorations went away.
    if (w->windowHandle()->flags().testFlag(Qt::FramelessWindowHint))
        return RECT{};
    if (const RECT* fake = FakeMargins())
        return *fake;
    QMargins m = FrameMarginsOf(w->windowHandle());
    return RECT{m.left(), m.top(), m.right(), m.bottom()};
}

WPARAM KeysOf(const QMouseEvent* e) {
    WPARAM keys = 0;
    if (e->buttons() & Qt::LeftButton)
        keys |= 0x0001; // MK_LBUTTON
    if (e->buttons() & Qt::RightButton)
        keys |= 0x0002; // MK_RBUTTON
    if (e->modifiers() & Qt::ShiftModifier)
        keys |= 0x0004; // MK_SHIFT
    if (e->modifiers() & Qt::ControlModifier)
        keys |= 0x0008; // MK_CONTROL
    if (e->buttons() & Qt::MiddleButton)
        keys |= 0x0010; // MK_MBUTTON
    return keys;
}

bool LeftDown = false;

// Widgets inside (a dialog's controls) paint through the toolkit, which
// needs the backing store.
bool HasChildWidgets(const QWidget* w) {
    for (const QObject* child : w->children())
        if (child->isWidgetType() && !static_cast<const QWidget*>(child)->isWindow())
            return true;
    return false;
}

// A frame is learnt when it comes: the window manager sets
// _NET_FRAME_EXTENTS as it frames a window (and as its decorations change),
// which the toolkit takes note of without telling the widget. The widget's
// geometry is reported again once the toolkit has read the property.
class TFrameWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (notify->atom != ExtentsAtom())
            return false;
        auto* widget = qobject_cast<WindowWidget*>(QWidget::find(WId(notify->window)));
        if (widget && widget->isWindow())
            QTimer::singleShot(0, widget, [widget] { widget->ReportGeometry(); });
        return false;
    }

private:
    static xcb_atom_t ExtentsAtom() {
        static const xcb_atom_t atom = [] {
            auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
            xcb_connection_t* c = x11 ? x11->connection() : nullptr;
            if (!c)
                return xcb_atom_t(XCB_ATOM_NONE);
            // Asked for with the layer's other atoms: the first property
            // change comes between the map and the first frame.
            return AtomNamed(c, "_NET_FRAME_EXTENTS");
        }();
        return atom;
    }
};

void WatchFrames() {
    static bool installed = false;
    if (installed || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    installed = true;
    // Held for the run, like the application's other native filters.
    static auto* watch = new TFrameWatch;
    qApp->installNativeEventFilter(watch);
}

} // namespace

bool LeftButtonDown() {
    return LeftDown;
}

void Defer(std::function<void()> work) {
    Pending().push_back(std::move(work));
}

void RunDeferred() {
    auto& pending = Pending();
    while (!pending.empty()) {
        auto work = std::move(pending.front());
        pending.pop_front();
        work();
    }
}

WindowWidget::WindowWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), Hwnd_(hwnd) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(isWindow() ? Qt::ClickFocus : Qt::NoFocus);
    if (isWindow())
        WatchFrames();
}

// A window with nothing in it but our image (the clock's) paints on the
// screen where the X server can take the image's pixels as they are: every
// paint is then a PutImage of the image (x11push.cpp), and the toolkit
// never makes the backing store's image, a second copy of the whole
// window. Decided at every show, and again when the window goes to another
// screen (which may be scaled; once more after USER has made the image
// anew for it) or gets widgets inside; any paint that finds the window
// unable to take it so hands it back to the backing store.
// Dialogs keep the backing store: their controls come and go.
void WindowWidget::ChoosePaintOnScreen() {
    const gdi::Surface* image = user::ImageOf(Hwnd_);
    const bool onScreen = isWindow() && windowType() != Qt::Dialog && !HasChildWidgets(this) &&
                          (!image || image->Scale() == 1) && X11TakesWindow(this);
    if (onScreen)
        DropResizeSync(this);
    if (onScreen == PaintsOnScreen())
        return;
    setAttribute(Qt::WA_PaintOnScreen, onScreen);
    update();
}

void WindowWidget::showEvent(QShowEvent* event) {
    ChoosePaintOnScreen();
    QWidget::showEvent(event);
}

bool WindowWidget::event(QEvent* event) {
    // Sent to a window's widgets when the window is on another screen,
    // which may have another device pixel ratio.
    if (event->type() == QEvent::ScreenChangeInternal) {
        HWND hwnd = Hwnd_;
        Defer([=] { user::NativeScreenChanged(hwnd); });
        ChoosePaintOnScreen();
        Defer([self = QPointer<WindowWidget>(this)] {
            if (self)
                self->ChoosePaintOnScreen();
        });
    }
    if ((event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) &&
        PaintsOnScreen())
        ChoosePaintOnScreen();
    // The toolkit drops the input of a disabled widget; a press on a window
    // that a modal box disabled is the user reaching for it, and USER hands
    // that on to the box.
    if (event->type() == QEvent::MouseButtonPress && isWindow() && !isEnabled()) {
        HWND hwnd = Hwnd_;
        Defer([=] { user::NativeActivated(hwnd); });
    }
    return QWidget::event(event);
}

void WindowWidget::paintEvent(QPaintEvent* event) {
    const gdi::Surface* image = user::ImageOf(Hwnd_);
    if (PaintsOnScreen()) {
        if (PaintOnX11(this, image, event->region())) {
            WindowPictureShown();
            return;
        }
        // It can no longer (a scaled screen): the backing store again, whole.
        setAttribute(Qt::WA_PaintOnScreen, false);
        update();
        return;
    }
    QPainter painter(this);
    QRect area = event->rect();
    if (!image || image->Width() == 0 || image->Height() == 0) {
        painter.fillRect(area, Qt::white);
        return;
    }
    QImage view(reinterpret_cast<const uchar*>(image->Bits()), image->DeviceWidth(),
                image->DeviceHeight(), image->DeviceWidth() * 4, QImage::Format_RGB32);
    if (int scale = image->Scale(); scale != 1) {
        // HiDPI: the image holds device pixels; the painter maps them one
        // for one onto the screen's.
        QRect shown = area & QRect(0, 0, image->Width(), image->Height());
        QRect source(shown.topLeft() * scale, shown.size() * scale);
        painter.drawImage(QRectF(shown), view, QRectF(source));
    } else {
        painter.drawImage(area.topLeft(), view, area);
    }
    // Whatever the image does not cover yet (a resize on its way).
    QRegion rest = QRegion(area) - QRegion(0, 0, image->Width(), image->Height());
    for (const QRect& r : rest)
        painter.fillRect(r, Qt::white);
    WindowPictureShown();
}

void WindowWidget::Mouse(QMouseEvent* event, UINT message) {
    HWND hwnd = Hwnd_;
    QPoint p = event->position().toPoint();
    WPARAM keys = KeysOf(event);
    long long time = static_cast<long long>(event->timestamp());
    Defer([=] { user::NativeMouse(hwnd, message, p.x(), p.y(), keys, time); });
    event->accept();
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        LeftDown = true;
    if (ManualMove)
        return;
    // The second press of a double-click comes as the double-click event.
    if (event->flags() & Qt::MouseEventCreatedDoubleClick)
        return;
    if (event->button() == Qt::LeftButton)
        Mouse(event, WM_LBUTTONDOWN);
    else if (event->button() == Qt::RightButton)
        Mouse(event, WM_RBUTTONDOWN);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        LeftDown = false;
    if (ManualMove) {
        if (event->button() == Qt::LeftButton)
            ManualMove = false;
        return;
    }
    if (event->button() == Qt::LeftButton)
        Mouse(event, WM_LBUTTONUP);
    else if (event->button() == Qt::RightButton)
        Mouse(event, WM_RBUTTONUP);
}

// The toolkit delivers the second press of a double-click as this event
// alone. It is a press like any other here: USER tells double-clicks apart
// itself, so that only a class with CS_DBLCLKS gets them.
void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
    if (ManualMove) {
        QWidget* top = window();
        QPoint global = event->globalPosition().toPoint();
        top->move(global - MoveGrab);
        return;
    }
    Mouse(event, WM_MOUSEMOVE);
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    UINT vk = VirtualKeyOf(event->key());
    if (vk == 0) {
        event->ignore();
        return;
    }
    unsigned char ch = CharacterOf(event);
    bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    // Keys the focused control left alone go to the window that has our
    // focus inside this one (a dialog sees them as its control's keys).
    HWND target = Hwnd_;
    if (QWidget* focus = QApplication::focusWidget(); focus && focus != this && isAncestorOf(focus))
        if (HWND h = HandleOf(focus))
            target = h;
    Defer([=] { user::NativeKey(target, vk, ch, alt); });
    event->accept();
}

void WindowWidget::ReportGeometry() {
    HWND hwnd = Hwnd_;
    QRect g = geometry();
    RECT margins = MarginsOf(this);
    Qt::WindowStates s = isWindow() ? windowState() : Qt::WindowNoState;
    auto state = (s & Qt::WindowMinimized)   ? user::NativeStateChange::Minimized
                 : (s & Qt::WindowMaximized) ? user::NativeStateChange::Maximized
                                             : user::NativeStateChange::Normal;
    Defer([=] {
        user::NativeGeometryChanged(hwnd, g.x(), g.y(), g.width(), g.height(), margins, state);
    });
}

void WindowWidget::ReportGeometrySoon() {
    for (int ms : {50, 200, 600, 1500})
        QTimer::singleShot(ms, this, [this] { ReportGeometry(); });
}

void WindowWidget::moveEvent(QMoveEvent*) {
    ReportGeometry();
}

void WindowWidget::resizeEvent(QResizeEvent*) {
    ReportGeometry();
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    // The window procedure decides; DefWindowProc destroys the window.
    event->ignore();
    HWND hwnd = Hwnd_;
    Defer([=] { user::NativeCloseRequested(hwnd); });
}

void WindowWidget::changeEvent(QEvent* event) {
    HWND hwnd = Hwnd_;
    if (event->type() == QEvent::WindowStateChange && isWindow()) {
        Qt::WindowStates s = windowState();
        auto state = (s & Qt::WindowMinimized)   ? user::NativeStateChange::Minimized
                     : (s & Qt::WindowMaximized) ? user::NativeStateChange::Maximized
                                                 : user::NativeStateChange::Normal;
        Defer([=] { user::NativeStateChanged(hwnd, state); });
        // Past the time the layer keeps its rectangle after a restore, one
        // more look, so that where the window manager left it is learnt.
        if (state == user::NativeStateChange::Normal)
            QTimer::singleShot(2200, this, [this] { ReportGeometry(); });
    } else if (event->type() == QEvent::ActivationChange && isWindow() && isActiveWindow()) {
        Defer([=] { user::NativeActivated(hwnd); });
    }
    QWidget::changeEvent(event);
}

void WindowWidget::focusInEvent(QFocusEvent*) {
    HWND hwnd = Hwnd_;
    Defer([=] { user::NativeFocused(hwnd); });
}

} // namespace win::toolkit

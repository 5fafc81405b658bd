// The toolkit's share of GetMessage: run its events, or sleep until one
// comes or the next timer is due.
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTimer>

#include "win/toolkit/nativewindow.h"
#include "win/qt/windowwidget.h"

namespace win::toolkit {
namespace {

// One precise single-shot timer wakes the loop for the layer's timers.
QTimer* Waker() {
    static QTimer* timer = nullptr;
    if (!timer) {
        timer = new QTimer;
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, [] {});
    }
    return timer;
}

} // namespace

void ProcessNativeEvents() {
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    RunDeferred();
}

void WaitNativeEvents(int ms) {
    if (!QCoreApplication::instance())
        return;
    if (ms == 0) {
        ProcessNativeEvents();
        return;
    }
    QTimer* waker = Waker();
    if (ms > 0)
        waker->start(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    waker->stop();
    RunDeferred();
}

} // namespace win::toolkit

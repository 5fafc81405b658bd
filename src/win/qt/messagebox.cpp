// A message box that does not block: USER runs the modal loop itself, so
// that every window's messages keep flowing while the box is up.
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "win/toolkit/nativewindow.h"
#include "win/qt/nativeclass.h"
#include "win/qt/openpopups.h"
#include "win/qt/windowwidget.h"

namespace win::toolkit {

bool& AutoAnswerBoxes() {
    static bool on = false;
    return on;
}

// Returns while the box is still up. The answer comes later through done, and is IDOK however the
// box was closed, so data must stay valid until then.
void* OpenMessageBox(NativeWindow* owner, const char* text, const char* caption, UINT flags,
                     void (*done)(int result, void* data), void* data) {
    QWidget* parent = nullptr;
    if (WindowWidget* w = WindowWidgetOfNative(owner))
        parent = w->window();
    auto* box = new QMessageBox(parent);
    // The box deletes itself once closed, so the returned handle must not be used after that.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QString::fromLatin1(caption ? caption : "Error"));
    box->setText(QString::fromLatin1(text ? text : ""));
    box->setIcon((flags & MB_ICONINFORMATION) ? QMessageBox::Information : QMessageBox::NoIcon);
    box->setStandardButtons(QMessageBox::Ok);
    box->setWindowModality((flags & MB_TASKMODAL) || !parent ? Qt::ApplicationModal : Qt::WindowModal);
    QObject::connect(box, &QMessageBox::finished, [done, data](int) { done(IDOK, data); });
    box->open();
    if (AutoAnswerBoxes()) {
        QPointer<QMessageBox> guard(box);
        // The zero timer fires only from the event loop, so the caller gets its handle before done
        // runs.
        QTimer::singleShot(0, box, [guard] {
            if (guard)
                guard->accept();
        });
    }
    return box;
}

void CloseMessageBox(void* handle) {
    auto* box = static_cast<QMessageBox*>(handle);
    // Disconnected first, because closing emits finished and done would report IDOK for a box the
    // program took down itself.
    QObject::disconnect(box, &QMessageBox::finished, nullptr, nullptr);
    box->close();
}

} // namespace win::toolkit

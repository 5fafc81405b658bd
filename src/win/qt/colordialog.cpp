#include "win/toolkit/colordialog.h"

#include <QColor>
#include <QColorDialog>
#include <QPointer>
#include <QSettings>

#include "win/qt/nativeclass.h"
#include "win/qt/openpopups.h"
#include "win/windows.h"

namespace win::toolkit {

QPointer<QColorDialog>& OpenColorDialog() {
    static QPointer<QColorDialog> dialog;
    return dialog;
}

namespace {

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

COLORREF ToColorRef(const QColor& c) {
    return RGB(BYTE(c.red()), BYTE(c.green()), BYTE(c.blue()));
}

// The toolkit's chooser keeps its custom colours in the toolkit's settings
// file for the user (QtProject.conf), which every toolkit program shares,
// and reads them back from it: it would replace what other programs keep
// there and show their colours in ours. The clock writes no file but its
// own two, and its custom colours live for the run, so the toolkit's user
// settings are sent where nothing can be created or read. The clock keeps
// nothing of its own in the toolkit's settings.
void KeepSettingsInMemory() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

} // namespace

bool RunColorDialog(HWND owner, ColorChoice& choice, COLORREF& chosen) {
    KeepSettingsInMemory();
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, ToQColor(choice.Custom[i]));

    // On the heap: it is the owner's child, and goes with the owner's
    // widget if the owner is destroyed while it is open (the session
    // ends, the window is destroyed by another client).
    QPointer<QColorDialog> dialog = new QColorDialog(ToQColor(choice.Initial), WidgetOf(owner));
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setWindowModality(Qt::WindowModal);
    OpenColorDialog() = dialog;

    bool finished = false;
    bool accepted = false;
    QObject::connect(dialog, &QDialog::finished, dialog, [&](int result) {
        finished = true;
        accepted = result == QDialog::Accepted;
        // Wakes the loop below, which may be waiting for a message.
        if (owner && IsWindow(owner))
            PostMessage(owner, WM_NULL, 0, 0);
    });

    // Our own loop rather than the toolkit's, so that the program's timers
    // and paints keep being dispatched while the chooser is open.
    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner)
        EnableWindow(owner, FALSE);
    // The chooser is the owner's child for the toolkit, and must stay usable.
    dialog->setEnabled(true);
    if (owner && IsWindow(owner)) {
        dialog->show();
        while (!finished && dialog) {
            MSG msg;
            if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                dialog->reject();
                break;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    } else {
        // Without an owner window there is nobody to wake our loop.
        accepted = dialog->exec() == QDialog::Accepted;
    }
    if (disableOwner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    OpenColorDialog() = nullptr;
    if (owner && IsWindow(owner))
        if (QWidget* w = WidgetOf(owner); w && w->isWindow() && w->isVisible()) {
            w->raise();
            w->activateWindow();
        }

    for (int i = 0; i < 16; ++i)
        choice.Custom[i] = ToColorRef(QColorDialog::customColor(i));
    accepted = accepted && dialog;
    if (accepted)
        chosen = ToColorRef(dialog->currentColor());
    delete dialog.data();
    return accepted;
}

} // namespace win::toolkit

#include "win/toolkit/dialogfont.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include "win/qt/nativeclass.h"

namespace win::qt {

namespace {

// Dialogs are laid out for 96 dots per inch whatever the screen says, so a
// template has the same pixels on every display (and in the tests).
constexpr int LogPixels = 96;

// The old Windows face names stand for the desktop's sans face; fontconfig
// answers "Helvetica" and "sans-serif" with it.
QFont DialogQFont(const char* faceName, int pointSize) {
    QFont font;
    if (!faceName) {
        // The system font: a 10 point sans, the size the old system font had.
        font.setFamily(QStringLiteral("Sans Serif"));
        font.setPixelSize((10 * LogPixels + 36) / 72);
    } else {
        QString face = QString::fromLatin1(faceName);
        if (face.compare(QLatin1String("helv"), Qt::CaseInsensitive) == 0 ||
            face.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
            face = QStringLiteral("Helvetica");
        font.setFamily(face);
        font.setPixelSize((pointSize * LogPixels + 36) / 72);
    }
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

DialogBaseUnits DialogFontUnits(const char* faceName, int pointSize) {
    QFontMetrics metrics(DialogQFont(faceName, pointSize));
    const int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogBaseUnits{(width + 26) / 52, metrics.height()};
}

void UseDialogFont(HWND dialog, const char* faceName, int pointSize) {
    if (QWidget* widget = WidgetOf(dialog))
        widget->setFont(DialogQFont(faceName, pointSize));
}

} // namespace win::qt

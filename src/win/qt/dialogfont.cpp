#include "win/toolkit/dialogfont.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>
#include <QWidget>

#include <algorithm>

#include "win/qt/fontwarmup.h"
#include "win/qt/nativeclass.h"

namespace win::toolkit {

namespace {

// Dialogs are laid out for 96 dots per inch whatever the screen says, so a
// template has the same pixels on every display (and in the tests).
constexpr int LogPixels = 96;

const QString Letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");

// A template's "helv" (or "MS Sans Serif", its later name) was a raster font
// whose average character was three quarters of its point size wide at 96
// dots per inch: six pixels at 8 points, the width its dialogs were laid
// out for. Our Helvetica (fontconfig answers it with a font of Helvetica's
// metrics) is wider at the same point size; at the nominal size its
// captions outgrow the room the template gives them. It is taken at the
// largest pixel size whose average character is no wider than the old
// font's, so that texts take as many dialog units as they used to.
int HelvPixelSize(QFont font, int pointSize) {
    const int nominal = (pointSize * LogPixels + 36) / 72;
    const int oldWidth = (pointSize * 6 + 4) / 8;
    for (int pixels = nominal; pixels > nominal / 2; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(Letters) / 52 <= oldWidth)
            return pixels;
    }
    return nominal;
}

QFont DialogQFontAsMade(const char* faceName, int pointSize) {
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    if (!faceName) {
        // The system font: a 10 point sans, the size the old system font had.
        font.setFamily(QStringLiteral("Sans Serif"));
        font.setPixelSize((10 * LogPixels + 36) / 72);
        return font;
    }
    const QString face = QString::fromLatin1(faceName);
    if (face.compare(QLatin1String("helv"), Qt::CaseInsensitive) == 0 ||
        face.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0) {
        font.setFamily(QStringLiteral("Helvetica"));
        font.setPixelSize(HelvPixelSize(font, pointSize));
        return font;
    }
    font.setFamily(face);
    font.setPixelSize((pointSize * LogPixels + 36) / 72);
    return font;
}

// Smaller by a percentage, for a dialog that would not fit its screen.
QFont DialogQFont(const char* faceName, int pointSize, int percent) {
    QFont font = DialogQFontAsMade(faceName, pointSize);
    if (percent < 100)
        font.setPixelSize(std::max(1, (font.pixelSize() * percent + 50) / 100));
    return font;
}

} // namespace

DialogBaseUnits DialogFontUnits(const char* faceName, int pointSize, int percent) {
    WaitFontWarmUp();
    QFontMetrics metrics(DialogQFont(faceName, pointSize, percent));
    const int width = metrics.horizontalAdvance(Letters);
    return DialogBaseUnits{(width + 26) / 52, metrics.height()};
}

void UseDialogFont(HWND dialog, const char* faceName, int pointSize, int percent) {
    if (QWidget* widget = WidgetOf(dialog))
        widget->setFont(DialogQFont(faceName, pointSize, percent));
}

} // namespace win::toolkit

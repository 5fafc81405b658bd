// The Qt side of the font ids, for the seam's own text drawing.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace win::qt {

const QFont* QtFont(int font);           // null when unknown
const QFontMetrics* QtMetrics(int font); // likewise; kept with the font
// The layer's strings: UTF-8, or Latin-1 when they are not valid UTF-8.
QString DecodeText(const char* text, int length);

} // namespace win::qt

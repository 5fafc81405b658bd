// The Qt side of the font ids, for the seam's own text drawing.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QList>
#include <QRect>
#include <QString>
#include <QTextLayout>

namespace win::toolkit {

class GlyphMasks;

const QFont* QtFont(int font);           // null when unknown
const QFontMetrics* QtMetrics(int font); // likewise; kept with the font
// The layer's strings: UTF-8, or Latin-1 when they are not valid UTF-8.
QString DecodeText(const char* text, int length);
// Lays the layout's text out as one line, never wrapped; the line is
// invalid, or shorter than the text, where a separator inside breaks it.
QTextLine LayOutOneLine(QTextLayout& layout);

// A text shaped once in a font: its glyphs placed with the baseline's start
// at (0, 0), and the box their ink covers around that point.
struct ShapedText {
    QList<QGlyphRun> Glyphs;
    QRect Ink;
    int Width = 0; // as TextWidth gives it
    // Put together from glyphs shaped earlier (a clock text, see
    // clocktext.h) rather than shaped whole.
    bool Composed = false;
};
// The shaping of one of the last few texts drawn in the font. Null when the
// font is unknown, or when a line or paragraph separator inside the text
// breaks it into lines (the painter's drawText keeps such a text on one
// line). Valid until the next call for that font.
const ShapedText* ShapedTextOf(int font, const char* text, int length);
// The font's glyph coverage, for blending its glyphs without a painter.
GlyphMasks* MasksOf(int font);
// Whether that shaping was composed (ShapedText::Composed): for tests, in
// their library (testhooks.cpp).
bool ComposedFromGlyphs(int font, const char* text, int length);
// A family's name without the foundry Qt tells two of it apart by.
QString WithoutFoundry(const QString& family);

} // namespace win::toolkit

/*
 * Builds a text's glyph run from glyphs shaped one by one. Compose turns characters into table
 * indexes, has Learn shape each new character and Independent each new pair of neighbours, then
 * places the glyphs by adding up the stored advances. Both verdicts last as long as the object, so
 * it must be given the same font on every call. When a step says no, Compose returns false with
 * its outputs untouched.
 */
#include "win/qt/clocktext.h"

#include <QTextLayout>

#include <algorithm>

#include "win/qt/fontstore.h"

namespace win::toolkit {
namespace {

constexpr int FirstCharacter = 0x20, LastCharacter = 0x7E;

int IndexOf(char c) {
    return c >= FirstCharacter && c <= LastCharacter ? c - FirstCharacter : -1;
}

QChar CharOf(int index) { return QChar(char16_t(FirstCharacter + index)); }

// One line of text as the toolkit shapes and places it.
struct Line {
    bool Valid = false;
    QList<QGlyphRun> Runs;
    qreal Advance = 0;
    qreal Ascent = 0;
};

Line LayOut(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    QTextLine line = LayOutOneLine(layout);
    Line laid;
    if (!line.isValid() || line.textLength() != text.size())
        return laid;
    laid.Valid = true;
    laid.Runs = line.glyphRuns();
    laid.Advance = line.horizontalAdvance();
    laid.Ascent = line.ascent();
    return laid;
}

} // namespace

bool ClockText::Learn(const QFont& font, int c) {
    Line line = LayOut(font, QString(CharOf(c)));
    if (!line.Valid || line.Runs.size() != 1)
        return false;
    const QGlyphRun& run = line.Runs.front();
    // Layout positions count from the line's top, so a glyph on the baseline sits at y = Ascent;
    // any other offset would be lost in Compose, which places glyphs by advance alone.
    if (run.glyphIndexes().size() != 1 || run.positions().front() != QPointF(0, line.Ascent))
        return false;
    if (run.flags() != QGlyphRun::GlyphRunFlags())
        return false; // underlined and the like are drawn as whole texts
    // The first character learnt settles the font and ascent later ones must match, since Compose
    // sets one raw font for the whole run.
    if (!Raw.isValid()) {
        Raw = run.rawFont();
        Ascent = line.Ascent;
    } else if (run.rawFont() != Raw || line.Ascent != Ascent) {
        return false; // another font stands in for it, or the line sits differently
    }
    Glyph[c] = run.glyphIndexes().front();
    Advance[c] = line.Advance;
    Box[c] = Raw.boundingRect(Glyph[c]);
    return true;
}

// Needs both characters learnt already. The pair must lay out exactly as the two apart: with
// advances of 10 each, a kerned pair 19 wide fails.
bool ClockText::Independent(const QFont& font, int a, int b) {
    QString text;
    text += CharOf(a);
    text += CharOf(b);
    Line line = LayOut(font, text);
    if (!line.Valid || line.Runs.size() != 1 || line.Ascent != Ascent ||
        line.Advance != Advance[a] + Advance[b])
        return false;
    const QGlyphRun& run = line.Runs.front();
    return run.rawFont() == Raw && run.glyphIndexes() == QList<quint32>{Glyph[a], Glyph[b]} &&
           run.positions() == QList<QPointF>{QPointF(0, Ascent), QPointF(Advance[a], Ascent)};
}

bool ClockText::Compose(const QFont& font, std::string_view text, QList<QGlyphRun>& runs,
                        int& width, QRectF& ink) {
    if (text.empty() || text.size() > cache::LongestComposedText)
        return false;
    std::array<int, cache::LongestComposedText> index{};
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((index[i] = IndexOf(text[i])) < 0)
            return false;
    // Only texts that pass the checks above count towards the warm-up; with TextsBeforeComposing
    // at 2, the third is the first to go on.
    if (!Texts.Use())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        signed char& known = Known[index[i]];
        if (known == 0)
            known = Learn(font, index[i]) ? 1 : -1;
        if (known < 0)
            return false;
    }
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // The left character picks the row, the right one the column: "12" is at 17 * 95 + 18 =
        // 1633, and "21" has its own entry.
        signed char& pair = Pairs[index[i] * Characters + index[i + 1]];
        if (pair == 0)
            pair = Independent(font, index[i], index[i + 1]) ? 1 : -1;
        if (pair < 0)
            return false;
    }
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(qsizetype(text.size()));
    positions.reserve(qsizetype(text.size()));
    qreal x = 0; // sums of 1/64ths of a pixel: exact, as the toolkit's own sums
    // The union of the glyphs' boxes, taken as QGlyphRun::boundingRect takes it.
    qreal left = 0, top = 0, right = 0, bottom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        glyphs.append(Glyph[index[i]]);
        positions.append(QPointF(x, 0));
        const QRectF box = Box[index[i]].translated(x, 0);
        left = i == 0 ? box.left() : std::min(left, box.left());
        top = i == 0 ? box.top() : std::min(top, box.top());
        right = i == 0 ? box.right() : std::max(right, box.right());
        bottom = i == 0 ? box.bottom() : std::max(bottom, box.bottom());
        x += Advance[index[i]];
    }
    ink = QRectF(QPointF(left, top), QPointF(right, bottom));
    QGlyphRun run;
    run.setRawFont(Raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    runs = {run};
    // Rounded once, from the sum: three advances of 7.5 give 23, not 24.
    width = qRound(x);
    return true;
}

} // namespace win::toolkit

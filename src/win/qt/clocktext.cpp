#include "win/qt/clocktext.h"

#include <QTextLayout>

#include "win/qt/fontstore.h"

namespace win::qt {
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
    if (run.glyphIndexes().size() != 1 || run.positions().front() != QPointF(0, line.Ascent))
        return false;
    if (run.flags() != QGlyphRun::GlyphRunFlags())
        return false; // underlined and the like are drawn as whole texts
    if (!Raw.isValid()) {
        Raw = run.rawFont();
        Ascent = line.Ascent;
    } else if (run.rawFont() != Raw || line.Ascent != Ascent) {
        return false; // another font stands in for it, or the line sits differently
    }
    Glyph[c] = run.glyphIndexes().front();
    Advance[c] = line.Advance;
    return true;
}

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
                        int& width) {
    if (text.empty() || text.size() > cache::LongestComposedText)
        return false;
    std::array<int, cache::LongestComposedText> index{};
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((index[i] = IndexOf(text[i])) < 0)
            return false;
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
    for (std::size_t i = 0; i < text.size(); ++i) {
        glyphs.append(Glyph[index[i]]);
        positions.append(QPointF(x, 0));
        x += Advance[index[i]];
    }
    QGlyphRun run;
    run.setRawFont(Raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    runs = {run};
    width = qRound(x);
    return true;
}

} // namespace win::qt

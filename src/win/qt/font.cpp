// Fonts through Qt: a LOGFONT becomes a QFont, matched through fontconfig as
// Qt always does, so that "Helvetica" lands on whatever the system keeps for
// it (a metric-compatible substitute on Debian).
#include "win/toolkit/font.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringDecoder>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "win/qt/clocktext.h"
#include "win/qt/fontstore.h"
#include "win/qt/fontwarmup.h"
#include "win/qt/glyphmasks.h"

namespace win::toolkit {
namespace {

struct Entry {
    QFont Font;
    std::optional<QFontMetrics> Metrics;
    // The last few texts measured or drawn, each shaped once: a digital
    // tick measures its text and draws it up to three times (3D), and
    // shaping is most of what text costs. Font ids are never reused, so an
    // entry can never answer for another font.
    struct Shaped {
        std::string Text;
        std::unique_ptr<QTextLayout> Layout; // one line, no wrapping
        bool OneLine = false;                // no separator inside broke the text into lines
        bool Placed = false;                 // Value holds the glyph runs
        ShapedText Value;
        bool Used = false;
    };
    std::array<Shaped, 8> Shapes{};
    unsigned NextShape = 0;
    ClockText Composer;
    std::optional<FontMetrics> Figures;
    GlyphMasks Masks;
};

std::unordered_map<int, Entry>& Fonts() {
    static std::unordered_map<int, Entry> fonts;
    return fonts;
}
int NextFont = 1;

Entry* Find(int font) {
    auto it = Fonts().find(font);
    return it == Fonts().end() ? nullptr : &it->second;
}

QFont::StyleHint HintOf(BYTE pitchAndFamily) {
    switch (pitchAndFamily & 0xF0) {
    case 0x10: // FF_ROMAN
        return QFont::Serif;
    case 0x30: // FF_MODERN
        return QFont::TypeWriter;
    case 0x40: // FF_SCRIPT
        return QFont::Cursive;
    case 0x50: // FF_DECORATIVE
        return QFont::Decorative;
    default: // FF_SWISS, FF_DONTCARE: the faces the program asks for are sans ones
        return QFont::SansSerif;
    }
}

// fontconfig's generic names, for a request that names no face.
QString GenericFamily(QFont::StyleHint hint) {
    switch (hint) {
    case QFont::Serif:
        return QStringLiteral("serif");
    case QFont::TypeWriter:
        return QStringLiteral("monospace");
    case QFont::Cursive:
        return QStringLiteral("cursive");
    case QFont::Decorative:
        return QStringLiteral("fantasy");
    default:
        return QStringLiteral("sans-serif");
    }
}

QString FaceOf(const LOGFONT& font) {
    std::size_t length = strnlen(font.lfFaceName, LF_FACESIZE);
    return DecodeText(font.lfFaceName, int(length));
}

} // namespace

// Qt tells families apart by foundry where two foundries ship one family
// ("Nimbus Sans [urw]"); a Windows face name has no foundry.
QString WithoutFoundry(const QString& family) {
    qsizetype bracket = family.lastIndexOf(QLatin1String(" ["));
    if (bracket > 0 && family.endsWith(QLatin1Char(']')))
        return family.left(bracket);
    return family;
}

QString DecodeText(const char* text, int length) {
    QByteArrayView bytes(text, length);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8(bytes);
    if (!utf8.hasError())
        return decoded;
    return QString::fromLatin1(bytes);
}

QTextLine LayOutOneLine(QTextLayout& layout) {
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line;
}

const QFont* QtFont(int font) {
    Entry* e = Find(font);
    return e ? &e->Font : nullptr;
}

const QFontMetrics* QtMetrics(int font) {
    Entry* e = Find(font);
    if (!e)
        return nullptr;
    if (!e->Metrics)
        e->Metrics.emplace(e->Font);
    return &*e->Metrics;
}

int CreateToolkitFont(const LOGFONT& log) {
    if (!QGuiApplication::instance())
        return 0;
    WaitFontWarmUp();
    QFont font;
    QString face = FaceOf(log);
    QFont::StyleHint hint = HintOf(log.lfPitchAndFamily);
    font.setStyleHint(hint);
    font.setFamily(face.isEmpty() ? GenericFamily(hint) : face);
    if ((log.lfPitchAndFamily & 0x3) == FIXED_PITCH)
        font.setFixedPitch(true);
    int weight = log.lfWeight <= 0 ? FW_NORMAL : std::clamp(log.lfWeight, 1, 1000);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(log.lfItalic != 0);
    font.setUnderline(log.lfUnderline != 0);
    font.setStrikeOut(log.lfStrikeOut != 0);
    // FIXME: lfWidth, lfEscapement and lfOrientation are not honoured.
    if (log.lfHeight < 0) {
        font.setPixelSize(-log.lfHeight);
    } else if (log.lfHeight == 0) {
        font.setPixelSize(DefaultFontPixels);
    } else {
        // A positive height is the cell (ascent + descent): scale the em to fit it.
        font.setPixelSize(log.lfHeight);
        QFontMetrics probe(font);
        int cell = probe.ascent() + probe.descent();
        if (cell > 0)
            font.setPixelSize(std::max(1, (log.lfHeight * log.lfHeight + cell / 2) / cell));
    }
    int id = NextFont++;
    Fonts()[id].Font = font;
    return id;
}

void ReleaseToolkitFont(int font) {
    Fonts().erase(font);
}

FontMetrics MetricsOf(int font) {
    Entry* e = Find(font);
    const QFontMetrics* fm = QtMetrics(font);
    if (!e || !fm)
        return {};
    // Every DrawText asks; the toolkit looks each figure up anew.
    if (!e->Figures) {
        FontMetrics m;
        m.Ascent = fm->ascent();
        m.Descent = fm->descent();
        m.Height = m.Ascent + m.Descent;
        m.AveCharWidth = fm->averageCharWidth();
        m.MaxCharWidth = fm->maxWidth();
        e->Figures = m;
    }
    return *e->Figures;
}

namespace {

// The entry's shaping of a text, made now when it is not among the last few.
Entry::Shaped* ShapingOf(Entry& e, const char* text, int length) {
    const std::string_view key(text, std::size_t(length));
    for (Entry::Shaped& s : e.Shapes)
        if (s.Used && s.Text == key)
            return &s;
    Entry::Shaped& slot = e.Shapes[e.NextShape++ % e.Shapes.size()];
    slot.Text.assign(key);
    slot.Used = true;
    slot.Value = ShapedText{};
    QRectF ink;
    slot.Value.Composed = e.Composer.Compose(e.Font, key, slot.Value.Glyphs, slot.Value.Width, ink);
    ++(slot.Value.Composed ? FastPaths().Composed : FastPaths().Shaped);
    if (slot.Value.Composed) {
        slot.Layout.reset();
        slot.OneLine = true;
        slot.Placed = true;
        slot.Value.Ink = ink.toAlignedRect();
        return &slot;
    }
    slot.Layout = std::make_unique<QTextLayout>(DecodeText(text, length), e.Font);
    slot.Placed = false;
    QTextLine line = LayOutOneLine(*slot.Layout);
    slot.OneLine = line.isValid() && line.textLength() == slot.Layout->text().size();
    // The same rounding of the same advances as QFontMetrics::horizontalAdvance,
    // which also measures a text with a line separator inside as one line.
    slot.Value.Width = slot.OneLine ? qRound(line.horizontalAdvance())
                                    : QFontMetrics(e.Font).horizontalAdvance(slot.Layout->text());
    return &slot;
}

} // namespace

bool InkOf(int font, unsigned character, GlyphInk& ink) {
    Entry* e = Find(font);
    if (!e)
        return false;
    const QFontMetricsF fm(e->Font);
    const QChar c = QChar(char16_t(character));
    // The outline's own box: a glyph's recorded box may be loose by much
    // of the em (Type 1 faces).
    const QRectF box = fm.tightBoundingRect(QString(c));
    ink = GlyphInk{};
    ink.Advance = qRound(fm.horizontalAdvance(c));
    // A space has no ink: an empty box at the pen.
    if (box.isEmpty())
        return true;
    ink.Left = int(std::floor(box.left()));
    ink.Top = int(std::floor(box.top()));
    ink.Right = int(std::ceil(box.right()));
    ink.Bottom = int(std::ceil(box.bottom()));
    return true;
}

int TextWidth(int font, const char* text, int length) {
    Entry* e = Find(font);
    if (!e || !text || length <= 0)
        return 0;
    return ShapingOf(*e, text, length)->Value.Width;
}

const ShapedText* ShapedTextOf(int font, const char* text, int length) {
    Entry* e = Find(font);
    if (!e || !text || length <= 0)
        return nullptr;
    // A glyph run draws its own underline and strike-out lines, ending
    // them a pixel away from where drawText ends them: such fonts go
    // through drawText.
    if (e->Font.underline() || e->Font.strikeOut() || e->Font.overline())
        return nullptr;
    Entry::Shaped* shaped = ShapingOf(*e, text, length);
    if (!shaped->OneLine)
        return nullptr;
    if (shaped->Placed)
        return &shaped->Value;
    shaped->Placed = true;
    QTextLine line = shaped->Layout->lineAt(0);
    if (!line.isValid())
        return &shaped->Value;
    // The line puts its glyphs on a baseline one ascent down; move them up
    // to ours by exactly that much, so they land where drawText puts them.
    const QPointF up(0, line.ascent());
    QRectF ink;
    for (QGlyphRun run : line.glyphRuns()) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions)
            p -= up;
        run.setPositions(positions);
        run.setBoundingRect(QRectF()); // the ink of the glyphs, not the line's box
        ink = ink.united(run.boundingRect());
        shaped->Value.Glyphs.append(run);
    }
    shaped->Value.Ink = ink.toAlignedRect();
    return &shaped->Value;
}

GlyphMasks* MasksOf(int font) {
    Entry* e = Find(font);
    return e ? &e->Masks : nullptr;
}

namespace {

bool IsRegularStyle(const QString& style) {
    static const char* const names[] = {"Regular", "Book", "Normal", "Roman", "Plain"};
    for (const char* name : names)
        if (style.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

FontFace FaceFor(const QString& family, const QString& style) {
    FontFace face;
    face.Family = WithoutFoundry(family).toStdString();
    face.Style = style.toStdString();
    // Qt has no full-name call; the family, plus the style unless it is the
    // plain one, is what fonts carry as their full name in nearly every case.
    face.FullName = IsRegularStyle(style) || style.isEmpty()
                        ? face.Family
                        : face.Family + ' ' + style.toStdString();
    face.Scalable = QFontDatabase::isSmoothlyScalable(family, style);
    face.FixedPitch = QFontDatabase::isFixedPitch(family, style);
    face.Weight = QFontDatabase::weight(family, style);
    face.Italic = QFontDatabase::italic(family, style);
    return face;
}

// Whether a family name, asked for as a face, gives that family: false for
// the names fontconfig answers with another family (the aliases "Sans
// Serif", "Monospace"...), which are no family of their own.
bool ResolvesToItself(const QString& family) {
    QFont probe(family);
    probe.setStyleStrategy(QFont::NoFontMerging);
    return WithoutFoundry(QFontInfo(probe).family())
               .compare(WithoutFoundry(family), Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<FontFace> FontFamilies() {
    std::vector<FontFace> faces;
    if (!QGuiApplication::instance())
        return faces;
    WaitFontWarmUp();
    std::set<std::string> seen;
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(family) ||
            !seen.insert(WithoutFoundry(family).toLower().toStdString()).second ||
            !ResolvesToItself(family))
            continue;
        QStringList styles = QFontDatabase::styles(family);
        QString style = styles.isEmpty() ? QString() : styles.front();
        for (const QString& s : styles)
            if (IsRegularStyle(s)) {
                style = s;
                break;
            }
        FontFace face = FaceFor(family, style);
        // A family goes by its own name, the name that gives its regular
        // face when asked for; a style's name ("Demi Italic") would not.
        face.FullName = face.Family;
        faces.push_back(face);
    }
    return faces;
}

std::vector<FontFace> FontStyles(const std::string& family) {
    std::vector<FontFace> faces;
    if (!QGuiApplication::instance())
        return faces;
    WaitFontWarmUp();
    QString name = QString::fromStdString(family);
    for (const QString& style : QFontDatabase::styles(name))
        faces.push_back(FaceFor(name, style));
    return faces;
}

} // namespace win::toolkit

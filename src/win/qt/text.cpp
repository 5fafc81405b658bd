// Text onto a surface: a QPainter over a QImage that wraps the surface's
// own pixels, so nothing is copied.
#include "win/toolkit/text.h"

#include "win/gdi/surface.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "win/toolkit/font.h"
#include "win/qt/fontstore.h"
#include "win/qt/glyphmasks.h"

namespace win::toolkit {
namespace {

// The image over the surface drawn on last. An image makes its paint
// engine when it is first painted on and keeps it; a tick draws its text
// three times onto one surface, and an image made for each drawing cost
// more than the drawing itself. A mutable global for speed: the layer
// runs on one thread.
std::unique_ptr<QImage> Wrapped;

QImage& ImageOver(gdi::Surface& surface) {
    // The painter draws on an image of the whole surface.
    surface.Unband();
    uchar* bits = reinterpret_cast<uchar*>(surface.Bits());
    if (!Wrapped || Wrapped->constBits() != bits || Wrapped->width() != surface.DeviceWidth() ||
        Wrapped->height() != surface.DeviceHeight())
        Wrapped =
            std::make_unique<QImage>(bits, surface.DeviceWidth(), surface.DeviceHeight(),
                                     qsizetype(surface.DeviceWidth()) * 4, QImage::Format_RGB32);
    return *Wrapped;
}

// The glyphs of a run whose ink reaches into `clip`. The painter would clip
// the others away pixel by pixel, and a tick copies one or two digits out
// of a text drawn whole.
bool IsEmptyRect(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

QGlyphRun GlyphsInside(const QGlyphRun& glyphs, const QPointF& origin, const QRect& clip) {
    const QList<quint32> indexes = glyphs.glyphIndexes();
    const QList<QPointF> positions = glyphs.positions();
    const QRawFont font = glyphs.rawFont();
    // Smoothing and hinting may reach a pixel past a glyph's box.
    const QRectF area = QRectF(clip).adjusted(-2, -2, 2, 2).translated(-origin);
    QList<quint32> keptIndexes;
    QList<QPointF> keptPositions;
    for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
        if (font.boundingRect(indexes[i]).translated(positions[i]).intersects(area)) {
            keptIndexes.append(indexes[i]);
            keptPositions.append(positions[i]);
        }
    if (keptIndexes.size() == indexes.size())
        return glyphs;
    QGlyphRun kept;
    if (keptIndexes.isEmpty())
        return kept;
    kept.setRawFont(font);
    kept.setGlyphIndexes(keptIndexes);
    kept.setPositions(keptPositions);
    kept.setFlags(glyphs.flags());
    return kept;
}

// A glyph's box, asked of the toolkit once: at the sizes of a face filling
// a big window it keeps no glyphs, and loads the glyph again at each ask;
// a tick's key asks for every glyph of the three texts it draws. Kept by
// the font's id (never given twice) and the raw font it was asked of.
QRectF GlyphBox(int font, const QRawFont& raw, quint32 glyph) {
    struct Boxes {
        QRawFont Raw;
        std::unordered_map<quint32, QRectF> Box;
    };
    // A clock has a font or two at a time; a run of many drops them all.
    constexpr std::size_t MostFonts = 16, MostGlyphs = 512;
    static auto* byFont = new std::unordered_map<int, Boxes>;
    if (byFont->size() > MostFonts)
        byFont->clear();
    Boxes& boxes = (*byFont)[font];
    if (!(boxes.Raw == raw) || boxes.Box.size() > MostGlyphs) {
        boxes.Raw = raw;
        boxes.Box.clear();
    }
    auto it = boxes.Box.find(glyph);
    if (it == boxes.Box.end())
        it = boxes.Box.emplace(glyph, raw.boundingRect(glyph)).first;
    return it->second;
}

} // namespace

bool KeyTextRun(const RECT& clip, int font, const TextRun& run, std::string& key) {
    const QFontMetrics* fm = QtMetrics(font);
    if (!QtFont(font) || !fm || !run.Text || run.Length <= 0 || IsEmptyRect(clip))
        return true; // DrawTextRun draws nothing
    if (run.Opaque || run.Underline >= 0)
        return false;
    const ShapedText* shaped = ShapedTextOf(font, run.Text, run.Length);
    // One run of one font: a text with a character from another font would
    // need that font named too.
    if (!shaped || shaped->Glyphs.size() != 1)
        return false;
    const int baseline = run.Y + fm->ascent();
    const QRect clipRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    if (!shaped->Ink.translated(run.X, baseline).adjusted(-2, -2, 2, 2).intersects(clipRect))
        return true;
    const int head[] = {'T',      font,     int(run.Rgb), clip.left, clip.top,
                        clip.right, clip.bottom, run.X,   baseline};
    key.append(reinterpret_cast<const char*>(head), sizeof head);
    // The glyphs DrawTextRun would keep (GlyphsInside), each where it goes.
    const QGlyphRun& glyphs = shaped->Glyphs.front();
    const QList<quint32> indexes = glyphs.glyphIndexes();
    const QList<QPointF> positions = glyphs.positions();
    const QRawFont raw = glyphs.rawFont();
    const QRectF area = QRectF(clipRect).adjusted(-2, -2, 2, 2).translated(-QPointF(run.X, baseline));
    for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i) {
        if (!GlyphBox(font, raw, indexes[i]).translated(positions[i]).intersects(area))
            continue;
        const double where[] = {double(indexes[i]), positions[i].x(), positions[i].y()};
        key.append(reinterpret_cast<const char*>(where), sizeof where);
    }
    return true;
}

void ReleaseTextImage() {
    Wrapped.reset();
}

RECT DrawTextRun(gdi::Surface& surface, const RECT& clip, int font, const TextRun& run) {
    const QFont* qfont = QtFont(font);
    const QFontMetrics* fm = QtMetrics(font);
    RECT area{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, surface.Width()),
              std::min(clip.bottom, surface.Height())};
    if (!qfont || !fm || !run.Text || run.Length <= 0 || area.right <= area.left ||
        area.bottom <= area.top)
        return RECT{};

    const ShapedText* shaped = ShapedTextOf(font, run.Text, run.Length);
    const QString text = shaped ? QString() : DecodeText(run.Text, run.Length);
    // DrawText has just measured this run: the width is remembered.
    int width = shaped ? shaped->Width : TextWidth(font, run.Text, run.Length);
    int baseline = run.Y + fm->ascent();
    QRect cell(run.X, run.Y, width, fm->ascent() + fm->descent());
    // Glyphs may reach past their advance (italics, overhangs); smoothing
    // may reach a pixel further.
    QRect ink = (shaped ? shaped->Ink : fm->boundingRect(text))
                    .translated(run.X, baseline)
                    .adjusted(-2, -2, 2, 2);
    QRect clipRect(area.left, area.top, area.right - area.left, area.bottom - area.top);
    QRect touched = (run.Opaque ? cell : QRect()).united(ink).united(cell).intersected(clipRect);
    if (touched.isEmpty())
        return RECT{};

    // A scaled surface gets its glyphs rasterised at device resolution; the
    // layout stays in the program's pixels.
    const int scale = surface.Scale();
    // Plain text: blended from the font's own masks, which give the same
    // pixels. Above the sizes the painter draws from its glyph cache it
    // fills the text as one outline, which the masks match only where no
    // two glyphs' ink meets.
    GlyphMasks* masks = MasksOf(font);
    if (shaped && masks && !run.Opaque && run.Underline < 0 && scale == 1 &&
        qfont->pixelSize() > 0 && masks->WorthKeeping() &&
        masks->Blend(surface, clipRect, shaped->Glyphs, QPointF(run.X, baseline), run.Rgb,
                     qfont->pixelSize() > cache::LargestMaskedPixelSize)) {
        ++FastPaths().Blended;
        return RECT{touched.left(), touched.top(), touched.right() + 1, touched.bottom() + 1};
    }
    ++FastPaths().Painted;

    QImage& image = ImageOver(surface);
    {
        QPainter painter(&image);
        if (scale != 1)
            painter.scale(scale, scale);
        painter.setClipRect(clipRect);
        if (run.Opaque)
            painter.fillRect(cell, QColor::fromRgb(QRgb(run.BkRgb)));
        QColor color = QColor::fromRgb(QRgb(run.Rgb));
        painter.setPen(color);
        if (shaped) {
            const QPointF origin(run.X, baseline);
            const bool whole = clipRect.contains(ink);
            for (const QGlyphRun& glyphs : shaped->Glyphs) {
                if (whole) {
                    painter.drawGlyphRun(origin, glyphs);
                } else if (QGlyphRun some = GlyphsInside(glyphs, origin, clipRect);
                           !some.isEmpty()) {
                    painter.drawGlyphRun(origin, some);
                }
            }
        } else {
            painter.setFont(*qfont);
            painter.drawText(QPoint(run.X, baseline), text);
        }
        if (run.Underline >= 0 && run.Underline < run.Length) {
            // The prefix character's underline, as wide as the character.
            QString before = DecodeText(run.Text, run.Underline);
            QString rest = DecodeText(run.Text + run.Underline, run.Length - run.Underline);
            int x = run.X + fm->horizontalAdvance(before);
            int w = rest.isEmpty()
                        ? 0
                        : fm->horizontalAdvance(rest.left(rest.at(0).isHighSurrogate() ? 2 : 1));
            int y = baseline + std::max(1, fm->underlinePos());
            painter.fillRect(QRect(x, y, w, std::max(1, fm->lineWidth())), color);
            touched =
                touched.united(QRect(x, y, w, std::max(1, fm->lineWidth()))).intersected(clipRect);
        }
    }
    // The painter writes opaque alpha; the surface keeps 0x00RRGGBB.
    const int rowLength = touched.width() * scale;
    const std::size_t stride = std::size_t(surface.DeviceWidth());
    std::uint32_t* row = surface.Bits() + std::size_t(touched.top() * scale) * stride +
                         std::size_t(touched.left() * scale);
    for (int y = 0; y < touched.height() * scale; ++y, row += stride)
        for (int x = 0; x < rowLength; ++x)
            row[x] &= 0x00FFFFFF;
    return RECT{touched.left(), touched.top(), touched.right() + 1, touched.bottom() + 1};
}

} // namespace win::toolkit

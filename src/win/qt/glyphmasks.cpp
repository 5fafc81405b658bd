#include "win/qt/glyphmasks.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace win::qt {
namespace {

// x * a / 255 on each byte, rounded as the toolkit's painter rounds it.
std::uint32_t ByteMul(std::uint32_t x, std::uint32_t a) {
    std::uint32_t t = (x & 0xFF00FF) * a;
    t = ((t + ((t >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    x = ((x >> 8) & 0xFF00FF) * a;
    x = (x + ((x >> 8) & 0xFF00FF) + 0x800080) & 0xFF00FF00;
    return x | t;
}

// An opaque pen's colour over a pixel at coverage a (1..254).
std::uint32_t Over(std::uint32_t dst, std::uint32_t pen, std::uint32_t a) {
    const std::uint32_t s = ByteMul(pen | 0xFF000000u, a);
    return (s + ByteMul(dst, (~s) >> 24)) & 0xFFFFFF;
}

// A glyph's pixels may reach past its box by smoothing and hinting.
constexpr int Margin = 3;

} // namespace

const GlyphMasks::Mask& GlyphMasks::MaskOf(const QRawFont& font, quint32 glyph, qreal fx,
                                           qreal fy) {
    auto kept = std::find_if(Fonts.begin(), Fonts.end(),
                             [&](const auto& entry) { return entry.first == font; });
    if (kept == Fonts.end()) {
        Fonts.emplace_back(font, std::map<Key, Mask>{});
        kept = Fonts.end() - 1;
    }
    std::map<Key, Mask>& masks = kept->second;
    const Key key{glyph, fx, fy};
    if (auto it = masks.find(key); it != masks.end())
        return it->second;

    Mask mask;
    const QRectF box = font.boundingRect(glyph);
    if (!box.isEmpty()) {
        mask.Left = int(std::floor(box.left())) - Margin;
        mask.Top = int(std::floor(box.top())) - Margin;
        mask.Width = int(std::ceil(box.right())) + Margin - mask.Left;
        mask.Height = int(std::ceil(box.bottom())) + Margin - mask.Top;
    }
    if (mask.Width > 0 && mask.Height > 0) {
        // White on pixels whose alpha is 0, as the surfaces' pixels are:
        // the painter then blends without any gamma, and each channel is
        // the coverage.
        std::vector<std::uint32_t> pixels(std::size_t(mask.Width) * std::size_t(mask.Height), 0);
        {
            QImage image(reinterpret_cast<uchar*>(pixels.data()), mask.Width, mask.Height,
                         qsizetype(mask.Width) * 4, QImage::Format_RGB32);
            QPainter painter(&image);
            painter.setPen(QColor(255, 255, 255));
            QGlyphRun one;
            one.setRawFont(font);
            one.setGlyphIndexes({glyph});
            one.setPositions({QPointF(fx, fy)});
            painter.drawGlyphRun(QPointF(-mask.Left, -mask.Top), one);
        }
        mask.Coverage.resize(pixels.size());
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const std::uint32_t p = pixels[i];
            mask.Coverage[i] = std::uint8_t(p & 0xFF);
            // Colour fringes: the font is drawn with subpixel smoothing,
            // one coverage a colour channel, which one mask cannot hold.
            if (((p >> 16) & 0xFF) != (p & 0xFF) || ((p >> 8) & 0xFF) != (p & 0xFF))
                Grey = false;
        }
    } else {
        mask.Width = mask.Height = 0;
    }
    return masks.emplace(key, std::move(mask)).first->second;
}

bool GlyphMasks::Blend(gdi::Surface& surface, const QRect& clip, const QList<QGlyphRun>& runs,
                       const QPointF& origin, std::uint32_t rgb) {
    if (!Grey)
        return false;
    const QRect area = clip & QRect(0, 0, surface.Width(), surface.Height());
    if (area.isEmpty())
        return true;
    // Trimmed before, not while, the masks are picked: a pick must stay put.
    for (auto& kept : Fonts)
        if (kept.second.size() >= cache::MostMasks)
            kept.second.clear();
    // Every mask first, then the pixels: a font found to need more than one
    // mask leaves the surface untouched for the painter.
    Picked.clear();
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QPointF at = origin + positions[i];
            const qreal wx = std::floor(at.x()), wy = std::floor(at.y());
            const Mask& mask = MaskOf(font, glyphs[i], at.x() - wx, at.y() - wy);
            if (!Grey)
                return false;
            const int left = int(wx) + mask.Left, top = int(wy) + mask.Top;
            if (!(QRect(left, top, mask.Width, mask.Height) & area).isEmpty())
                Picked.push_back(Pick{&mask, left, top});
        }
    }
    std::uint32_t* bits = surface.Bits();
    const std::size_t stride = std::size_t(surface.DeviceWidth());
    for (const Pick& pick : Picked) {
        const Mask& mask = *pick.Glyph;
        const QRect cut = QRect(pick.Left, pick.Top, mask.Width, mask.Height) & area;
        for (int y = cut.top(); y <= cut.bottom(); ++y) {
            const std::uint8_t* a =
                mask.Coverage.data() + std::size_t(y - pick.Top) * std::size_t(mask.Width);
            std::uint32_t* row = bits + std::size_t(y) * stride;
            for (int x = cut.left(); x <= cut.right(); ++x) {
                const std::uint32_t c = a[x - pick.Left];
                if (c == 255)
                    row[x] = rgb;
                else if (c != 0)
                    row[x] = Over(row[x], rgb, c);
            }
        }
    }
    return true;
}

} // namespace win::qt

#include "win/qt/glyphmasks.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <set>

namespace win::toolkit {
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

const GlyphMasks::Mask& GlyphMasks::MaskOf(FontMasks& kept, quint32 glyph, QPointF at,
                                           bool placed) {
    const qreal wx = std::floor(at.x()), wy = std::floor(at.y());
    const qreal fx = at.x() - wx, fy = at.y() - wy;
    const QRawFont& font = kept.Font;
    Masks& masks = kept.Kept;
    const Key key = placed ? Key{glyph, at.x(), at.y()} : Key{glyph, fx, fy};
    if (auto it = masks.find(key); it != masks.end())
        return *it->second;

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
            if (placed) {
                // The outline is made where the text puts it and only then
                // moved by whole pixels, as the painter makes the text's.
                one.setPositions({at});
                painter.translate(-(wx + mask.Left), -(wy + mask.Top));
                painter.drawGlyphRun(QPointF(0, 0), one);
            } else {
                one.setPositions({QPointF(fx, fy)});
                painter.drawGlyphRun(QPointF(-mask.Left, -mask.Top), one);
            }
        }
        // Crop to the ink: each row from its first to its last pixel of
        // coverage, found from both ends, so that a large glyph's inside is
        // not looked at twice. On the way, whether the font needs one
        // coverage a colour channel (subpixel smoothing's colour fringes,
        // which one mask cannot hold).
        int left = mask.Width, top = -1, right = -1, bottom = -1;
        std::uint32_t colour = 0; // a channel apart from blue's, anywhere
        for (int y = 0; y < mask.Height; ++y) {
            const std::uint32_t* row = pixels.data() + std::size_t(y) * std::size_t(mask.Width);
            int first = 0;
            while (first < mask.Width && (row[first] & 0xFFFFFF) == 0)
                ++first;
            if (first == mask.Width)
                continue;
            int last = mask.Width - 1;
            while ((row[last] & 0xFFFFFF) == 0)
                --last;
            for (int x = first; x <= last; ++x)
                colour |= (row[x] ^ (row[x] & 0xFF) * 0x010101u) & 0xFFFFFF;
            if (top < 0)
                top = y;
            bottom = y;
            left = std::min(left, first);
            right = std::max(right, last);
        }
        if (colour != 0)
            Grey = false;
        if (right < 0) {
            mask.Width = mask.Height = 0;
        } else if (right - left >= 0xFFFF) {
            mask.Width = mask.Height = 0;
            mask.Wider = true;
        } else {
            const int width = right - left + 1, height = bottom - top + 1;
            mask.RowStart.reserve(std::size_t(height) + 1);
            for (int y = 0; y < height; ++y) {
                mask.RowStart.push_back(std::uint32_t(mask.Runs.size()));
                const std::uint32_t* row =
                    pixels.data() + std::size_t(y + top) * std::size_t(mask.Width) + left;
                for (int x = 0; x < width;) {
                    const std::uint32_t c = row[x] & 0xFF;
                    if (c == 0) {
                        ++x;
                        continue;
                    }
                    Mask::Run run;
                    run.X = std::uint16_t(x);
                    if (c == 255) {
                        while (x < width && (row[x] & 0xFF) == 255)
                            ++x;
                    } else {
                        run.Partial = std::uint32_t(mask.Coverage.size());
                        for (; x < width && (row[x] & 0xFF) != 0 && (row[x] & 0xFF) != 255; ++x)
                            mask.Coverage.push_back(std::uint8_t(row[x] & 0xFF));
                    }
                    run.Length = std::uint16_t(x - run.X);
                    mask.Runs.push_back(run);
                }
            }
            mask.RowStart.push_back(std::uint32_t(mask.Runs.size()));
            mask.Left += left;
            mask.Top += top;
            mask.Width = width;
            mask.Height = height;
        }
    } else {
        mask.Width = mask.Height = 0;
    }
    if (placed) {
        for (auto it = masks.lower_bound(Key{glyph, -HUGE_VAL, -HUGE_VAL});
             it != masks.end() && std::get<0>(it->first) == glyph; ++it) {
            const qreal x = std::get<1>(it->first), y = std::get<2>(it->first);
            if (x - std::floor(x) == fx && y - std::floor(y) == fy && *it->second == mask) {
                ++FastPaths().SharedMasks;
                return *masks.emplace(key, it->second).first->second;
            }
        }
    }
    Bytes += mask.Bytes();
    const Mask& made = *masks.emplace(key, std::make_shared<const Mask>(std::move(mask))).first->second;
    if (made.Width > 0) {
        auto reach = std::find_if(kept.Reaches.begin(), kept.Reaches.end(),
                                  [&](const FontMasks::Reach& r) { return r.Glyph == glyph; });
        const FontMasks::Reach now{glyph, made.Left, made.Top, made.Left + made.Width,
                                   made.Top + made.Height};
        if (reach == kept.Reaches.end())
            kept.Reaches.push_back(now);
        else
            *reach = FontMasks::Reach{glyph, std::min(reach->Left, now.Left),
                                      std::min(reach->Top, now.Top),
                                      std::max(reach->Right, now.Right),
                                      std::max(reach->Bottom, now.Bottom)};
    }
    return made;
}

GlyphMasks::OverOne& GlyphMasks::OverFor(std::uint32_t pen) {
    for (OverOne& o : Overs)
        if (o.Used && o.Pen == pen)
            return o;
    OverOne& o = Overs[NextOver++ % Overs.size()];
    o.Used = true;
    o.Pen = pen;
    // The colours below are learnt from the pixels the pen blends over.
    for (OverColour& c : o.Below)
        c.Dst = OverColour::None;
    o.Suggested = OverColour::None;
    return o;
}

void GlyphMasks::OverColour::Take(std::uint32_t pen, std::uint32_t dst) {
    ++FastPaths().ColoursTaken;
    Dst = dst;
    Hits = 0;
    for (std::uint32_t a = 1; a < 255; ++a)
        Out[a] = Over(dst, pen, a);
}

bool GlyphMasks::Blend(gdi::Surface& surface, const QRect& clip, const QList<QGlyphRun>& runs,
                       const QPointF& origin, std::uint32_t rgb, bool apart) {
    if (!Grey)
        return false;
    const QRect area = clip & QRect(0, 0, surface.Width(), surface.Height());
    if (area.isEmpty())
        return true;
    // Trimmed before, not while, the masks are picked: a pick must stay put.
    if (Bytes >= cache::MostMaskBytes) {
        for (auto& kept : Fonts) {
            kept.Kept.clear();
            kept.Reaches.clear();
        }
        Bytes = 0;
    }
    for (auto& kept : Fonts)
        if (kept.Kept.size() >= cache::MostMasks) {
            std::set<const Mask*> counted; // a shared mask's bytes count once
            for (const auto& [key, mask] : kept.Kept)
                if (counted.insert(mask.get()).second)
                    Bytes -= mask->Bytes();
            kept.Kept.clear();
            kept.Reaches.clear();
        }
    // Every mask first, then the pixels: a font found to need more than one
    // mask leaves the surface untouched for the painter.
    Picked.clear();
    const int areaLeft = area.left(), areaTop = area.top();
    const int areaRight = area.right() + 1, areaBottom = area.bottom() + 1;
    // A glyph at a fraction of a pixel or a place not seen yet may reach a
    // pixel further than its masks so far.
    constexpr int Slack = 2;
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        auto found = std::find_if(Fonts.begin(), Fonts.end(),
                                  [&](const FontMasks& kept) { return kept.Font == font; });
        FontMasks& kept = found != Fonts.end() ? *found : Fonts.emplace_back(font);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            const QPointF at = origin + positions[i];
            const int wx = int(std::floor(at.x())), wy = int(std::floor(at.y()));
            const quint32 glyph = glyphs[i];
            auto reach = std::find_if(kept.Reaches.begin(), kept.Reaches.end(),
                                      [&](const FontMasks::Reach& r) { return r.Glyph == glyph; });
            if (reach != kept.Reaches.end() &&
                (wx + reach->Right + Slack <= areaLeft || wx + reach->Left - Slack >= areaRight ||
                 wy + reach->Bottom + Slack <= areaTop || wy + reach->Top - Slack >= areaBottom))
                continue;
            const Mask& mask = MaskOf(kept, glyph, at, apart);
            if (!Grey || mask.Wider)
                return false;
            const int left = wx + mask.Left, top = wy + mask.Top;
            if (left < areaRight && left + mask.Width > areaLeft && top < areaBottom &&
                top + mask.Height > areaTop && mask.Width > 0 && mask.Height > 0)
                Picked.push_back(Pick{&mask, left, top});
        }
    }
    if (apart)
        for (std::size_t i = 0; i < Picked.size(); ++i) {
            const QRect one =
                QRect(Picked[i].Left, Picked[i].Top, Picked[i].Glyph->Width, Picked[i].Glyph->Height) &
                area;
            for (std::size_t j = i + 1; j < Picked.size(); ++j)
                if (one.intersects(QRect(Picked[j].Left, Picked[j].Top, Picked[j].Glyph->Width,
                                         Picked[j].Glyph->Height)))
                    return false;
        }
    std::uint32_t* bits = surface.Bits();
    const std::size_t stride = std::size_t(surface.Stride());
    OverOne& over = OverFor(rgb);
    // The colours below and their counts in locals: a store to a pixel
    // could otherwise be one to them, for all the compiler knows, and each
    // pixel would load them again.
    std::array<OverColour, 3>& known = over.Below;
    std::uint32_t dst0 = known[0].Dst, dst1 = known[1].Dst, dst2 = known[2].Dst;
    int hits0 = 0, hits1 = 0, hits2 = 0;
    // The colour most missed, by majority vote, is only a guess: the next
    // text with this pen counts it exactly, and it is learnt then if it
    // served more than the least used colour would.
    std::uint32_t candidate = 0;
    int votes = 0;
    const std::uint32_t suggested = over.Suggested;
    int suggestedHits = 0;
    // A pixel over none of the colours: a free slot learns it, or it is
    // blended on its own.
    auto other = [&](std::uint32_t below, std::uint32_t a) -> std::uint32_t {
        for (std::size_t k = 0; k < known.size(); ++k)
            if (known[k].Dst == OverColour::None) {
                known[k].Take(rgb, below);
                (k == 0 ? dst0 : k == 1 ? dst1 : dst2) = below;
                ++(k == 0 ? hits0 : k == 1 ? hits1 : hits2);
                return known[k].Out[a];
            }
        suggestedHits += below == suggested;
        if (votes == 0)
            candidate = below;
        votes += candidate == below ? 1 : -1;
        return Over(below, rgb, a);
    };
    // The pen over one pixel of partial coverage a.
    auto blendOne = [&](std::uint32_t* out, std::uint32_t a) {
        // Pixels are 0x00RRGGBB; masked, none can pass for a colour slot
        // not in use.
        const std::uint32_t below = *out & 0xFFFFFF;
        if (below == dst0) {
            *out = known[0].Out[a];
            ++hits0;
        } else if (below == dst1) {
            *out = known[1].Out[a];
            ++hits1;
        } else if (below == dst2) {
            *out = known[2].Out[a];
            ++hits2;
        } else {
            *out = other(below, a);
        }
    };
    // A run of partial coverage, [a, end) over the pixels from `out` on.
    // Most are a pixel long, and the first pixel outside the loop spares
    // them the loop: its set-up (the compiler moved a dozen registers into
    // place for it) cost more than the pixel.
    auto blend = [&](std::uint32_t* out, const std::uint8_t* a, const std::uint8_t* end) {
        blendOne(out, *a);
        while (++a != end)
            blendOne(++out, *a);
    };
    for (const Pick& pick : Picked) {
        const Mask& mask = *pick.Glyph;
        const QRect cut = QRect(pick.Left, pick.Top, mask.Width, mask.Height) & area;
        const std::uint8_t* coverage = mask.Coverage.data();
        const int from = cut.left() - pick.Left, to = cut.right() + 1 - pick.Left;
        const int rows = cut.height();
        std::uint32_t* row = bits + std::size_t(cut.top()) * stride + pick.Left;
        // A row's runs follow the row above's: one walk through them, each
        // row's end the next one's start.
        const Mask::Run* const runs = mask.Runs.data();
        const std::uint32_t* const rowEnd = mask.RowStart.data() + (cut.top() - pick.Top) + 1;
        const Mask::Run* run = runs + rowEnd[-1];
        if (from == 0 && to == mask.Width) {
            // Wholly inside across, as a tick's glyphs nearly always are: no
            // run is cut, and clamping each (most are a few pixels) cost
            // about as much as drawing it.
            for (int y = 0; y < rows; ++y, row += stride)
                for (const Mask::Run* const last = runs + rowEnd[y]; run != last; ++run) {
                    std::uint32_t* const out = row + run->X;
                    if (run->Partial == Mask::NoPartial) {
                        gdi::FillPixels(out, run->Length, rgb);
                        continue;
                    }
                    const std::uint8_t* const a = coverage + run->Partial;
                    blend(out, a, a + run->Length);
                }
            continue;
        }
        for (int y = 0; y < rows; ++y, row += stride)
            for (const Mask::Run* const last = runs + rowEnd[y]; run != last; ++run) {
                const int x0 = std::max(int(run->X), from);
                const int x1 = std::min(run->X + run->Length, to);
                if (x0 >= x1)
                    continue;
                if (run->Partial == Mask::NoPartial) {
                    gdi::FillPixels(row + x0, std::size_t(x1 - x0), rgb);
                    continue;
                }
                const std::uint8_t* const a = coverage + run->Partial + (x0 - run->X);
                blend(row + x0, a, a + (x1 - x0));
            }
    }
    known[0].Hits = hits0;
    known[1].Hits = hits1;
    known[2].Hits = hits2;
    // The guess of the last text takes the place of the colour that
    // served least, if it served more and enough to pay for its blends
    // at every coverage. A text's edges fall on the other copies' edges
    // too, a new shade each tick: before the count, such a guess took a
    // slot nearly every text and served a pixel or two.
    OverColour* least = &over.Below[0];
    bool taken = false; // a free slot may have taken it in this text
    for (OverColour& c : over.Below) {
        if (c.Hits < least->Hits)
            least = &c;
        taken = taken || c.Dst == suggested;
    }
    if (suggested != OverColour::None && !taken && suggestedHits >= MinimumHitsToLearn &&
        suggestedHits > least->Hits)
        least->Take(rgb, suggested);
    over.Suggested = votes > 0 ? candidate : OverColour::None;
    return true;
}

} // namespace win::toolkit

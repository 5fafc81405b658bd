// Glyphs blended onto a surface from coverage masks kept per font, instead
// of through the toolkit's painter: a clock's tick draws the same dozen
// glyphs again and again, and setting up a painter for each text cost more
// than blending its few pixels.
#pragma once

#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QRect>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "win/gdi/surface.h"
#include "win/qt/cachepolicy.h"

namespace win::qt {

// The toolkit's painter blends each glyph on its own, in order: where the
// glyph covers a pixel by a/255 it puts the pen's colour times a over the
// pixel times (255 - a), in its own integer rounding. The same glyph at
// the same fraction of a pixel always covers the same pixels the same
// way, so its coverage, taken once from the painter, gives exactly the
// painter's pixels wherever the glyph lands.
class GlyphMasks {
public:
    // Whether the font has drawn often enough for its masks to pay: a font
    // made for one paint (a new size) draws through the painter, which
    // costs less than a mask for every glyph.
    bool WorthKeeping() { return Drawings.Use(); }

    // Blends the runs, placed at `origin`, onto an unscaled surface within
    // `clip` (surface coordinates). False, with nothing drawn, for a font
    // drawn with subpixel smoothing (colour fringes): the painter draws it.
    bool Blend(gdi::Surface& surface, const QRect& clip, const QList<QGlyphRun>& runs,
               const QPointF& origin, std::uint32_t rgb);

private:
    struct Mask {
        int Left = 0, Top = 0; // of the mask, from the glyph's whole-pixel position
        int Width = 0, Height = 0;
        std::vector<std::uint8_t> Coverage;
    };
    const Mask& MaskOf(const QRawFont& font, quint32 glyph, qreal fx, qreal fy);

    // Per glyph and fraction of a pixel, for each toolkit font in the runs
    // (a text with a fallback glyph brings a second one).
    using Key = std::tuple<quint32, qreal, qreal>;
    std::vector<std::pair<QRawFont, std::map<Key, Mask>>> Fonts;
    WarmUp Drawings{cache::DrawingsBeforeMasks};
    bool Grey = true; // every mask so far had one coverage for all channels
    struct Pick {
        const Mask* Glyph;
        int Left, Top; // of the mask on the surface
    };
    std::vector<Pick> Picked; // reused by each Blend
};

} // namespace win::qt

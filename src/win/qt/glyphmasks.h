// Glyphs blended onto a surface from coverage masks kept per font, instead
// of through the toolkit's painter: a clock's tick draws the same dozen
// glyphs again and again, and setting up a painter for each text cost more
// than blending its few pixels.
#pragma once

#include <QGlyphRun>
#include <QPointF>
#include <QRawFont>
#include <QRect>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "win/gdi/surface.h"
#include "win/qt/cachepolicy.h"

namespace win::toolkit {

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
    //
    // `apart`: the painter fills the whole text as one outline (glyphs too
    // large for its glyph cache), so a pixel that two glyphs share gets the
    // coverage of their union, not one glyph's over the other's. Each pixel
    // that only one glyph reaches still has that glyph's own coverage; so
    // the text is blended only where no two glyphs' ink meets within the
    // clip, and is otherwise left (false, nothing drawn) to the painter.
    bool Blend(gdi::Surface& surface, const QRect& clip, const QList<QGlyphRun>& runs,
               const QPointF& origin, std::uint32_t rgb, bool apart = false);

private:
    struct Mask {
        // The box of the glyph's ink (its pixels of coverage above 0), from
        // its whole-pixel position: a large glyph's margins would otherwise
        // be most of what its mask holds.
        int Left = 0, Top = 0;
        int Width = 0, Height = 0;
        // Each row's ink as runs of full coverage (a fill) and of partial
        // coverage (blended, from `Coverage`); pixels of none are skipped.
        // A large glyph is mostly inside and outside, little edge.
        struct Run {
            std::uint16_t X = 0, Length = 0;   // from the mask's left
            std::uint32_t Partial = NoPartial; // first coverage in `Coverage`
            bool operator==(const Run&) const = default;
        };
        static constexpr std::uint32_t NoPartial = ~std::uint32_t(0);
        std::vector<Run> Runs;
        std::vector<std::uint32_t> RowStart; // of each row's runs, and one past the last
        std::vector<std::uint8_t> Coverage;
        bool Wider = false; // than a run can say: the painter draws the text
        std::size_t Bytes() const {
            return Runs.size() * sizeof(Run) + RowStart.size() * sizeof(std::uint32_t) +
                   Coverage.size();
        }
        bool operator==(const Mask&) const = default;
    };
    // `placed`: the mask of the glyph at `at` itself, not at its fraction
    // of a pixel. An outline's curves are flattened where the glyph is, and
    // the same glyph a whole number of pixels away may come out a shade
    // different on a pixel or two; a clock draws its digits at the same
    // few places again and again.
    struct FontMasks;
    const Mask& MaskOf(FontMasks& kept, quint32 glyph, QPointF at, bool placed);

    // Per glyph and fraction of a pixel (or place), for each toolkit font
    // in the runs (a text with a fallback glyph brings a second one).
    // A placed mask the same as one of the same glyph at the same fraction
    // of a pixel elsewhere (mostly it is: a 3D face draws each digit at
    // three places a pixel apart) shares that one's runs.
    using Key = std::tuple<quint32, qreal, qreal>;
    using Masks = std::map<Key, std::shared_ptr<const Mask>>;
    struct FontMasks {
        QRawFont Font;
        Masks Kept;
        // How far each glyph's masks reach from its whole-pixel place, all
        // of them together: a glyph that cannot reach the clip is passed
        // over without looking for its mask (a tick copies one or two
        // digits out of a text of eight, drawn three times).
        struct Reach {
            quint32 Glyph;
            int Left, Top, Right, Bottom;
        };
        std::vector<Reach> Reaches;
        FontMasks(const QRawFont& font) : Font(font) {}
    };
    std::vector<FontMasks> Fonts;
    std::size_t Bytes = 0; // of the coverage the masks hold
    WarmUp Drawings{cache::DrawingsBeforeMasks};
    bool Grey = true; // every mask so far had one coverage for all channels
    struct Pick {
        const Mask* Glyph;
        int Left, Top; // of the mask on the surface
    };
    std::vector<Pick> Picked; // reused by each Blend

    // The pen over a few colours at each coverage, each worked out once:
    // most of a text's edge pixels fall on its background, and a 3D face's
    // second and third copies on the first ones' solid colours; the blend
    // of a pixel cost more than the rest of the glyph's drawing.
    struct OverColour {
        static constexpr std::uint32_t None = ~std::uint32_t(0); // no pixel is this
        std::uint32_t Dst = None;
        int Hits = 0; // in the text being blended
        std::array<std::uint32_t, 256> Out{};
        // Every coverage at once: a colour is taken a few times a run, and
        // its pixels are then a look-up each.
        void Take(std::uint32_t pen, std::uint32_t dst);
    };
    struct OverOne {
        std::uint32_t Pen = 0;
        bool Used = false;
        std::array<OverColour, 3> Below{};
        // The colour the last text missed most, by majority vote.
        std::uint32_t Suggested = OverColour::None;
    };
    // A colour's blends at every coverage cost about as much as blending
    // a few dozen pixels one by one.
    static constexpr int MinimumHitsToLearn = 16;
    std::array<OverOne, 4> Overs{};
    std::size_t NextOver = 0;
    OverOne& OverFor(std::uint32_t pen);
};

} // namespace win::toolkit

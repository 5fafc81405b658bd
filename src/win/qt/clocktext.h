// Texts put together from glyphs shaped once per font instead of shaping
// the whole text each time: a clock shows a new text every second, made of
// the same few characters.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QRectF>

#include <array>
#include <string_view>

#include "win/qt/cachepolicy.h"

namespace win::toolkit {

// Shaping a text gives each character's glyph at the sum of the advances
// before it, unless the font kerns or joins neighbours. For a font that does
// neither to any pair of these characters, putting the glyphs side by side
// gives the same glyphs at the same positions as shaping the whole text.
// Each character, and each pair seen, is shaped once to find out. Any
// printable ASCII character may take part; which texts are worth it is the
// warm-up's call (cachepolicy.h).
class ClockText {
public:
    // The glyph runs of `text` on a baseline at 0, its width rounded as
    // the toolkit rounds it and the box of its ink (what QGlyphRun's own
    // boundingRect gives); false when the font is not warm yet, the text
    // has other characters, or the font may shape it differently (the
    // caller shapes it whole).
    bool Compose(const QFont& font, std::string_view text, QList<QGlyphRun>& runs, int& width,
                 QRectF& ink);

private:
    static constexpr int Characters = 0x5F; // ' '..'~'
    bool Learn(const QFont& font, int c);
    bool Independent(const QFont& font, int a, int b);

    WarmUp Texts{cache::TextsBeforeComposing};
    // 0 not shaped yet, 1 learnt, -1 shaped otherwise (another font, a
    // glyph of its own placement...)
    std::array<signed char, Characters> Known{};
    std::array<quint32, Characters> Glyph{};
    std::array<qreal, Characters> Advance{};
    // Each glyph's ink box, asked once: above the sizes the toolkit caches,
    // asking loads and renders the glyph again, every second.
    std::array<QRectF, Characters> Box{};
    // 0 not shaped yet, 1 side by side, -1 kerned or joined
    std::array<signed char, Characters * Characters> Pairs{};
    QRawFont Raw; // every glyph's font: no other font stands in for one
    qreal Ascent = 0;
};

} // namespace win::toolkit

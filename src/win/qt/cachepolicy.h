// When a per-font cache is worth keeping, and how far each may grow: one
// place for the rules the text caches follow.
//
// A font made for one paint (the fitting loop tries sizes on one text, a
// dialog measures a label) never pays for a cache: building it costs more
// than the drawing it saves. A clock's font draws again every second. So
// each cache starts only after its font was used a few times, counts no
// further than that (a clock draws for years), and has a bound, so that
// anything drawing endless new texts or glyphs does not grow without end.
#pragma once

#include <cstddef>

namespace win::toolkit {

class WarmUp {
public:
    explicit constexpr WarmUp(int usesBefore) : Before(usesBefore) {}
    // Counts a use; true from the first use after `usesBefore` of them.
    bool Use() {
        if (Count <= Before)
            ++Count;
        return Count > Before;
    }

private:
    int Before;
    int Count = 0;
};

namespace cache {

// New texts a font shows before its glyphs are learnt for composing.
constexpr int TextsBeforeComposing = 2;
// Drawings of a font before it keeps glyph masks: a paint draws a clock's
// text up to three times (3D).
constexpr int DrawingsBeforeMasks = 3;
// Longer texts are shaped whole: no clock shows one.
constexpr std::size_t LongestComposedText = 32;
// Up to this size the painter draws glyphs one cached glyph at a time;
// larger ones it fills as one outline for the whole text, which masks
// match only where no two glyphs' ink meets.
constexpr int LargestMaskedPixelSize = 48;
// Masks kept per font before they are all let go: a clock needs a few
// dozen.
constexpr std::size_t MostMasks = 2048;
// Coverage all of a font's masks may hold before they are let go: a clock
// filling a big window shows a few dozen glyphs of a few hundred pixels
// square at the fractions of a pixel its layout puts them at.
constexpr std::size_t MostMaskBytes = std::size_t(8) << 20;

} // namespace cache

// How often each fast path was taken, for the tests to see that it
// engages: plain counts, kept in every build (an increment a text).
struct FastPathCounts {
    long Composed = 0; // texts put together from learnt glyphs
    long Shaped = 0;   // texts shaped whole
    long Blended = 0;  // texts blended from glyph masks
    long Painted = 0;  // texts drawn through the painter
    long SharedMasks = 0; // glyph masks that took the runs of one kept elsewhere
    long ColoursTaken = 0; // a pen's blends over a colour below, worked out
};
FastPathCounts& FastPaths();

} // namespace win::toolkit

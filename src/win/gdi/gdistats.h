// Counters the layer keeps so that tests can prove that nothing leaks.
#pragma once

namespace win::gdi {

struct GdiCounts {
    int Pens = 0;
    int Brushes = 0;
    int Fonts = 0;
    int Bitmaps = 0;
    int DCs = 0; // memory contexts and window contexts not yet released
    int Total() const { return Pens + Brushes + Fonts + Bitmaps + DCs; }
};

GdiCounts LiveObjects();
// Fonts ever created, for checking how often a font is fitted.
long FontsCreated();

} // namespace win::gdi

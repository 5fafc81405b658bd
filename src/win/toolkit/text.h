// Drawing text onto a surface through the toolkit's painter.
#pragma once

#include <cstdint>
#include <string>

#include "win/types.h"

namespace win::gdi {
class Surface;
}

namespace win::toolkit {

struct TextRun {
    const char* Text = nullptr;
    int Length = 0;
    int Underline = -1; // byte offset of a character to underline, or -1
    int X = 0;          // top left of the text's cell, surface coordinates
    int Y = 0;
    std::uint32_t Rgb = 0;
    bool Opaque = false; // fill the cell with BkRgb first
    std::uint32_t BkRgb = 0xFFFFFF;
};

// Draws the run clipped to `clip` (surface coordinates) and returns the
// rectangle it may have changed (empty when nothing).
RECT DrawTextRun(gdi::Surface& surface, const RECT& clip, int font, const TextRun& run);

// Adds to `key` what DrawTextRun would draw of the run within `clip` (the
// glyphs whose ink reaches into it, where, in what colour): two runs given
// equal keys draw equal pixels there. False when it cannot say (a text
// shaped as a whole, an underline, an opaque cell).
bool KeyTextRun(const RECT& clip, int font, const TextRun& run, std::string& key);

// Lets go of the toolkit image kept over the last surface drawn on; for
// the toolkit's shutdown.
void ReleaseTextImage();

} // namespace win::toolkit

// Fonts through the toolkit: what GDI's font objects are made of. Plain C++
// at the boundary, so that GDI itself includes no toolkit header.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace win::toolkit {

// Makes the toolkit font a LOGFONT asks for and returns its id (> 0), or 0
// when no toolkit is running. Height: negative is the em height in pixels,
// positive the cell height (ascent + descent), 0 the default size.
int CreateToolkitFont(const LOGFONT& font);
void ReleaseToolkitFont(int font);

constexpr int DefaultFontPixels = 16;

struct FontMetrics {
    int Ascent = 0;
    int Descent = 0;
    int Height = 0; // ascent + descent: one line of DrawText
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
};
FontMetrics MetricsOf(int font);

// Advance width of a run of text (UTF-8, or Latin-1 when it is not valid UTF-8).
int TextWidth(int font, const char* text, int length);

// The whole pixels one character's ink touches, from its pen position on
// the baseline (y downwards), and its advance. False when there is no such
// font.
struct GlyphInk {
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // right and bottom exclusive
    int Advance = 0;
};
bool InkOf(int font, unsigned character, GlyphInk& ink);

// What the toolkit made of a request: the family it landed on and its size.
// For tests, in their library (each toolkit's testhooks.cpp).
struct ResolvedFont {
    std::string Family;
    int PixelSize = 0;
    int Weight = 0;
    bool Italic = false;
};
ResolvedFont DescribeFont(int font);

// The font families of the system, and the styles of one family.
struct FontFace {
    std::string Family;
    std::string Style;
    std::string FullName;
    bool Scalable = false;
    bool FixedPitch = false;
    int Weight = FW_NORMAL;
    bool Italic = false;
};
std::vector<FontFace> FontFamilies(); // one entry a family, its regular style
std::vector<FontFace> FontStyles(const std::string& family); // one entry a style

} // namespace win::toolkit

// The one face the null toolkit has: every font is it, at the size asked.
// Its metrics are whole numbers fixed by the size (an em of P pixels has
// the ascent P, the descent P/4, and every character P/2 wide), so a test
// can work out where any text goes; the cell is taller than the em, as in
// any real face, so that asking for one or the other makes a difference.
#include "win/toolkit/font.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "win/null/null.h"

namespace win::toolkit {

namespace {

std::map<int, NullFont>& Fonts() {
    static auto* fonts = new std::map<int, NullFont>;
    return *fonts;
}

FaceSize SizeOf(int pixels, int width) {
    FaceSize size;
    size.Pixels = std::max(pixels, 1);
    size.Ascent = size.Pixels;
    size.Descent = size.Pixels / 4;
    size.Advance = width > 0 ? width : std::max(size.Pixels / 2, 1);
    return size;
}

bool ValidUtf8(const char* text, int length) {
    for (int i = 0; i < length;) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The continuation bytes a lead byte announces.
        int more = -1;
        if (c < 0x80)
            more = 0;
        else if ((c & 0xE0) == 0xC0)
            more = 1;
        else if ((c & 0xF0) == 0xE0)
            more = 2;
        else if ((c & 0xF8) == 0xF0)
            more = 3;
        if (more < 0 || (more > 0 && i + more >= length))
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

} // namespace

const NullFont* NullFontOf(int font) {
    auto it = Fonts().find(font);
    return it == Fonts().end() ? nullptr : &it->second;
}

FaceSize FaceOf(int font) {
    const NullFont* made = NullFontOf(font);
    return made ? made->Size : SizeOf(DefaultFontPixels, 0);
}

std::vector<FaceChar> CharactersOf(const char* text, int length) {
    std::vector<FaceChar> out;
    if (!text || length <= 0)
        return out;
    const bool utf8 = ValidUtf8(text, length);
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (utf8 && (c & 0xC0) == 0x80)
            continue; // a continuation byte: part of the character before
        out.push_back(FaceChar{i, c > ' ' && c != 0x7F});
    }
    return out;
}

int CreateToolkitFont(const LOGFONT& font) {
    static int last = 0;
    // Negative: the em; positive: the cell, of which the em is four fifths.
    const int pixels = font.lfHeight == 0 ? DefaultFontPixels
                       : font.lfHeight < 0 ? -font.lfHeight
                                           : std::max(font.lfHeight * 4 / 5, 1);
    NullFont made;
    made.Size = SizeOf(pixels, font.lfWidth);
    made.Weight = font.lfWeight > 0 ? font.lfWeight : FW_NORMAL;
    made.Italic = font.lfItalic != 0;
    Fonts()[++last] = made;
    return last;
}

void ReleaseToolkitFont(int font) { Fonts().erase(font); }

FontMetrics MetricsOf(int font) {
    const FaceSize size = FaceOf(font);
    FontMetrics m;
    m.Ascent = size.Ascent;
    m.Descent = size.Descent;
    m.Height = size.Ascent + size.Descent;
    m.AveCharWidth = size.Advance;
    m.MaxCharWidth = size.Advance;
    return m;
}

int TextWidth(int font, const char* text, int length) {
    return FaceOf(font).Advance * int(CharactersOf(text, length).size());
}

bool InkOf(int font, unsigned character, GlyphInk& ink) {
    if (!Fonts().count(font))
        return false;
    ink = GlyphInkOf(FaceOf(font), character > ' ' && character != 0x7F);
    return true;
}

GlyphInk GlyphInkOf(const FaceSize& size, bool inked) {
    GlyphInk ink;
    ink.Advance = size.Advance;
    if (!inked)
        return ink;
    // A block from the baseline up to three quarters of the ascent, a
    // column short of the advance so that neighbours stay apart.
    ink.Left = 0;
    ink.Right = std::max(size.Advance - 1, 1);
    ink.Top = -std::max(size.Ascent * 3 / 4, 1);
    ink.Bottom = 0;
    return ink;
}

std::vector<FontFace> FontFamilies() {
    return {FontFace{NullFaceName, "Regular", NullFaceName, true, true, FW_NORMAL, false}};
}

std::vector<FontFace> FontStyles(const std::string& family) {
    std::string a = family, b = NullFaceName;
    auto lower = [](std::string s) {
        for (char& c : s)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    if (lower(a) != lower(b))
        return {};
    return FontFamilies();
}

} // namespace win::toolkit

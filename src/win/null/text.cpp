// Text in the one face: each inked character a block of its colour (see
// font.cpp), drawn straight into the surface's pixels.
#include "win/toolkit/text.h"

#include <algorithm>

#include "win/gdi/surface.h"
#include "win/null/null.h"
#include "win/rect.h"

namespace win::toolkit {

namespace {

// Writes the device pixels straight, as any drawing does, over rows of
// the whole width (a memory bitmap may keep only a band of itself).
void Fill(gdi::Surface& surface, const RECT& area, std::uint32_t rgb) {
    if (IsEmpty(area))
        return;
    surface.Unband();
    std::uint32_t* bits = surface.Bits();
    const int scale = surface.Scale();
    const std::size_t stride = std::size_t(surface.Stride());
    for (int y = area.top * scale; y < area.bottom * scale; ++y)
        std::fill_n(bits + y * stride + std::size_t(area.left * scale),
                    std::size_t((area.right - area.left) * scale), rgb);
}

// A character's ink in surface coordinates; empty for none.
RECT InkRect(const FaceSize& size, const FaceChar& c, int x, int baseline) {
    const GlyphInk ink = GlyphInkOf(size, c.Inked);
    if (!c.Inked)
        return RECT{};
    return RECT{x + ink.Left, baseline + ink.Top, x + ink.Right, baseline + ink.Bottom};
}

} // namespace

RECT DrawTextRun(gdi::Surface& surface, const RECT& clip, int font, const TextRun& run) {
    const RECT area = IntersectRect(clip, RECT{0, 0, surface.Width(), surface.Height()});
    const std::vector<FaceChar> chars = CharactersOf(run.Text, run.Length);
    if (IsEmpty(area) || chars.empty())
        return RECT{};
    const FaceSize size = FaceOf(font);
    const int baseline = run.Y + size.Ascent;
    RECT touched{};
    if (run.Opaque) {
        const int width = size.Advance * int(chars.size());
        const RECT cell = IntersectRect(
            area, RECT{run.X, run.Y, run.X + width, run.Y + size.Ascent + size.Descent});
        Fill(surface, cell, run.BkRgb);
        touched = cell;
    }
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const int x = run.X + int(i) * size.Advance;
        const RECT ink = IntersectRect(area, InkRect(size, chars[i], x, baseline));
        Fill(surface, ink, run.Rgb);
        touched = UnionRect(touched, ink);
        if (chars[i].Offset == run.Underline) {
            // One row under the baseline, the character's advance long.
            const int row = baseline + (size.Descent > 1 ? 1 : 0);
            const RECT line = IntersectRect(area, RECT{x, row, x + size.Advance, row + 1});
            Fill(surface, line, run.Rgb);
            touched = UnionRect(touched, line);
        }
    }
    return touched;
}

bool KeyTextRun(const RECT& clip, int font, const TextRun& run, std::string& key) {
    const std::vector<FaceChar> chars = CharactersOf(run.Text, run.Length);
    if (IsEmpty(clip) || chars.empty())
        return true; // DrawTextRun draws nothing
    if (run.Opaque || run.Underline >= 0)
        return false;
    const FaceSize size = FaceOf(font);
    const int baseline = run.Y + size.Ascent;
    bool any = false;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const int x = run.X + int(i) * size.Advance;
        if (IsEmpty(IntersectRect(clip, InkRect(size, chars[i], x, baseline))))
            continue;
        if (!any) {
            const int head[] = {'N', size.Pixels, size.Advance, int(run.Rgb),
                                clip.left, clip.top, clip.right, clip.bottom};
            key.append(reinterpret_cast<const char*>(head), sizeof head);
            any = true;
        }
        // Every block is alike: where it stands is all there is to say.
        const int where[] = {x, baseline};
        key.append(reinterpret_cast<const char*>(where), sizeof where);
    }
    return true;
}

// No image is kept over any surface.
void ReleaseTextImage() {}

} // namespace win::toolkit

// DrawText and EnumFontFamilies: GDI's text calls over the toolkit's fonts.
#include "win/toolkit/text.h"
#include "win/gdi/gdi.h"
#include "win/gdi/objects.h"
#include "win/toolkit/font.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace win::gdi;

namespace {

// Filled in stages: Shown sets Text and Underline, then DrawText sets Width and, unless it only
// measures, X and Y.
struct Line {
    std::string Text;
    // Stays -1 when no character is to be underlined.
    int Underline = -1; // byte offset in Text
    int Width = 0;
    int X = 0, Y = 0; // where it is drawn, surface coordinates
};

// The colours and background mode are copied out of the context, so a deferred drawing keeps those
// in force when DrawText was called.
struct Ink {
    std::uint32_t Rgb;
    std::uint32_t BkRgb;
    bool Opaque;
};

// A laid-out line as the toolkit draws it, in the context's ink.
win::toolkit::TextRun RunOf(const Line& line, const Ink& ink) {
    win::toolkit::TextRun run;
    // The run borrows the line's bytes, so it is valid only while the line lives and its Text
    // stays unchanged.
    run.Text = line.Text.data();
    run.Length = int(line.Text.size());
    run.Underline = line.Underline;
    run.X = line.X;
    run.Y = line.Y;
    run.Rgb = ink.Rgb;
    run.Opaque = ink.Opaque;
    run.BkRgb = ink.BkRgb;
    return run;
}

// The lines onto the surface; what they touched is added to the context's
// record when there is one.
void DrawLines(Surface& target, DeviceContext* dc, const RECT& clip, int font, const Ink& ink,
               const std::vector<Line>& lines) {
    if (IsEmpty(clip))
        return;
    // One rectangle bounds the ink of all the lines, so the surface is told once; it may also
    // cover gaps between them.
    RECT touched{};
    for (const Line& line : lines) {
        touched =
            UnionRect(touched, win::toolkit::DrawTextRun(target, clip, font, RunOf(line, ink)));
    }
    if (IsEmpty(touched))
        return;
    if (dc)
        dc->Touched = UnionRect(dc->Touched, touched);
    target.Touch(touched);
}

// What DrawLines would draw within `clip`, for the surface's Keyer.
bool KeyLines(const Surface& target, const RECT& clip, int font, const Ink& ink,
              const std::vector<Line>& lines, std::string& key) {
    // Cut to the surface, so that the key is asked only for pixels that exist.
    const RECT area = IntersectRect(clip, RECT{0, 0, target.Width(), target.Height()});
    // Nothing would be drawn here, so the key is complete as it stands: true, with nothing added.
    if (IsEmpty(area))
        return true;
    for (const Line& line : lines) {
        // One line that cannot be keyed fails the whole text; the key may by then hold what
        // earlier lines added, so it is of no use after false.
        if (!win::toolkit::KeyTextRun(area, font, RunOf(line, ink), key))
            return false;
    }
    return true;
}

// "&x" underlines x and "&&" is one '&'; the '&' itself is never shown.
Line Shown(const char* text, int length, bool prefix) {
    Line line;
    line.Text.reserve(std::size_t(length));
    for (int i = 0; i < length; ++i) {
        char c = text[i];
        if (prefix && c == '&') {
            // The pair is tested first, so "A&&B" gives "A&B" with no underline, where "Save &As"
            // gives "Save As" with Underline 5.
            if (i + 1 < length && text[i + 1] == '&') {
                line.Text += '&';
                ++i;
                continue;
            }
            // Only the first marked character is underlined. A '&' at the very end marks nothing
            // and is dropped.
            if (line.Underline < 0 && i + 1 < length)
                line.Underline = int(line.Text.size());
            continue;
        }
        line.Text += c;
    }
    return line;
}

// Reused between calls: no allocation once warm (one thread).
std::vector<Line> Lines;

void Split(const char* text, int length, UINT format) {
    Lines.clear();
    bool prefix = !(format & DT_NOPREFIX);
    // Line breaks do not split here: they stay in the text of the one line.
    if (format & DT_SINGLELINE) {
        Lines.push_back(Shown(text, length, prefix));
        return;
    }
    int start = 0;
    // Running up to and including length closes the last line without a newline after it. Empty
    // text thus gives one empty line, and "a\n" gives "a" and an empty one, each adding to the
    // height.
    for (int i = 0; i <= length; ++i) {
        if (i == length || text[i] == '\n') {
            int end = i;
            // For "a\r\nb" the newline is at 2 and end steps back to 1, leaving "a"; the next line
            // starts at 3.
            if (end > start && text[end - 1] == '\r')
                --end;
            Lines.push_back(Shown(text + start, end - start, prefix));
            start = i + 1;
        }
    }
}

void CopyName(char* to, int size, const std::string& from) {
    std::strncpy(to, from.c_str(), std::size_t(size - 1));
    // strncpy writes no terminator when the name fills the space, so the last byte is set here;
    // size must be at least 1.
    to[size - 1] = '\0';
}

} // namespace

int DrawText(HDC handle, LPCSTR text, int count, RECT* rect, UINT format) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !text || !rect)
        return 0;
    // A negative count means text ended by its NUL; otherwise the text ends at count bytes or at
    // an earlier NUL.
    int length = count < 0 ? int(std::strlen(text)) : int(strnlen(text, std::size_t(count)));
    int font = ToolkitFontOf(dc->Font);
    win::toolkit::FontMetrics metrics = win::toolkit::MetricsOf(font);
    Split(text, length, format);
    int width = 0;
    for (Line& line : Lines) {
        line.Width = win::toolkit::TextWidth(font, line.Text.data(), int(line.Text.size()));
        width = std::max(width, line.Width);
    }
    int lineHeight = metrics.Height;
    int height = lineHeight * int(Lines.size());
    // Measuring comes before the check for a surface, so it works in a context without one. The
    // left and top edges stay as given.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + width;
        rect->bottom = rect->top + height;
        return height;
    }
    if (!dc->Target)
        return height;

    // The text is clipped to its rectangle as well as to the context.
    RECT box{rect->left + dc->Origin.x, rect->top + dc->Origin.y, rect->right + dc->Origin.x,
             rect->bottom + dc->Origin.y};
    // Cutting to the surface as well lets text wholly outside it return early, still with its
    // height.
    RECT clip = IntersectRect(IntersectRect(box, dc->Clip),
                              RECT{0, 0, dc->Target->Width(), dc->Target->Height()});
    if (IsEmpty(clip))
        return height;
    int top = box.top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            top = box.top + (box.bottom - box.top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            top = box.bottom - lineHeight;
    }
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        Line& line = Lines[i];
        line.X = box.left;
        // Each line is placed by its own width, so lines of different lengths are centred or
        // right-aligned separately.
        if (format & DT_CENTER)
            line.X = box.left + (box.right - box.left - line.Width) / 2;
        else if (format & DT_RIGHT)
            line.X = box.right - line.Width;
        line.Y = top + int(i) * lineHeight;
    }
    const Ink ink{dc->TextRgb, dc->BkRgb, dc->BkMode == OPAQUE};
    if (dc->Target->DefersDrawing()) {
        Surface* target = dc->Target;
        // Both closures copy the lines, because the next DrawText overwrites the shared Lines.
        // They hold the surface but not the context, so a deferred drawing adds nothing to the
        // context's Touched.
        target->Defer(
            [target, clip, font, ink, lines = Lines](const RECT& within) {
                DrawLines(*target, nullptr, IntersectRect(clip, within), font, ink, lines);
            },
            font, RECT{},
            [target, clip, font, ink, lines = Lines](const RECT& within, std::string& key) {
                // Clipped just as the drawing above is, so that the key describes the same pixels.
                return KeyLines(*target, IntersectRect(clip, within), font, ink, lines, key);
            });
    } else {
        DrawLines(*dc->Target, dc, clip, font, ink, Lines);
    }
    return height;
}

BOOL GetTextMetrics(HDC handle, TEXTMETRIC* metrics) {
    DeviceContext* dc = FindDC(handle);
    if (!dc || !metrics)
        return FALSE;
    const win::toolkit::FontMetrics m = win::toolkit::MetricsOf(ToolkitFontOf(dc->Font));
    *metrics = TEXTMETRIC{};
    metrics->tmHeight = m.Height;
    metrics->tmAscent = m.Ascent;
    metrics->tmDescent = m.Descent;
    metrics->tmAveCharWidth = m.AveCharWidth;
    metrics->tmMaxCharWidth = m.MaxCharWidth;
    const FontObject* font = FindFont(dc->Font);
    // The weight comes from the font object, not the toolkit's metrics; a missing font or a weight
    // of 0 reads as normal.
    metrics->tmWeight = font && font->Log.lfWeight > 0 ? font->Log.lfWeight : FW_NORMAL;
    return m.Height > 0;
}

DWORD GetGlyphOutline(HDC handle, UINT character, UINT format, GLYPHMETRICS* metrics,
                      DWORD /*size*/, void* /*buffer*/, const MAT2* /*transform*/) {
    DeviceContext* dc = FindDC(handle);
    // FIXME: no outlines and no transform; the one caller asks for the box.
    if (!dc || !metrics || format != GGO_METRICS)
        return GDI_ERROR;
    win::toolkit::GlyphInk ink;
    if (!win::toolkit::InkOf(ToolkitFontOf(dc->Font), character, ink))
        return GDI_ERROR;
    metrics->gmBlackBoxX = UINT(ink.Right - ink.Left);
    metrics->gmBlackBoxY = UINT(ink.Bottom - ink.Top);
    // The toolkit's y grows downwards and GDI's glyph origin upwards, hence the sign: ink from -12
    // to 3 gives a box 15 high with its origin at 12.
    metrics->gmptGlyphOrigin = POINT{ink.Left, -ink.Top};
    metrics->gmCellIncX = short(ink.Advance);
    metrics->gmCellIncY = 0;
    // Success is 0 here, so callers must compare with GDI_ERROR rather than test for zero.
    return 0;
}

int EnumFontFamilies(HDC handle, LPCSTR family, FONTENUMPROC proc, LPARAM data) {
    if (!FindDC(handle) || !proc)
        return 0;
    // No family: one call a family. A family: one call for each of its styles.
    std::vector<win::toolkit::FontFace> faces =
        family && *family ? win::toolkit::FontStyles(family) : win::toolkit::FontFamilies();
    int result = 0;
    for (const win::toolkit::FontFace& face : faces) {
        ENUMLOGFONT elf;
        CopyName(elf.elfLogFont.lfFaceName, LF_FACESIZE, face.Family);
        CopyName(elf.elfFullName, LF_FULLFACESIZE, face.FullName);
        CopyName(elf.elfStyle, LF_FACESIZE, face.Style);
        // In GDI a negative height asks for the character height, without the internal leading.
        elf.elfLogFont.lfHeight = -win::toolkit::DefaultFontPixels;
        elf.elfLogFont.lfWeight = face.Weight;
        elf.elfLogFont.lfItalic = face.Italic ? 1 : 0;
        elf.elfLogFont.lfCharSet = ANSI_CHARSET;
        elf.elfLogFont.lfPitchAndFamily = face.FixedPitch ? FIXED_PITCH : VARIABLE_PITCH;
        NEWTEXTMETRIC metric;
        metric.tmWeight = face.Weight;
        metric.tmPitchAndFamily = elf.elfLogFont.lfPitchAndFamily;
        metric.tmCharSet = ANSI_CHARSET;
        // FIXME: the size fields are left 0; measuring every family would load
        // every font file, and the one caller reads only the names.
        int type = face.Scalable ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE;
        // Both structures live for this one call, so the callback must copy what it wants to keep.
        result = proc(&elf, &metric, type, data);
        if (result == 0)
            break;
    }
    // The last callback's answer, or 0 when there was no face to report.
    return result;
}

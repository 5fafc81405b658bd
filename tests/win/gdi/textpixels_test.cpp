// The layer's text against the toolkit's own drawing of it: DrawText must
// put every glyph exactly where QPainter::drawText would at the same
// baseline, and report a rectangle that holds every pixel it changed (a
// tick pushes only that rectangle to the screen).
#include "gdifixture.h"

#include <QImage>
#include <QPainter>

#include <cstring>
#include <string>

#include "win/gdi/objects.h"
#include "win/qt/fontstore.h"

using namespace win::gdi;
using gditest::SurfaceTest;

namespace {

struct TextCase {
    const char* Name;
    const char* Face;
    int Height; // negative: the em in pixels
    bool Italic;
    bool Underline;
    const char* Text; // UTF-8
};

const TextCase Cases[] = {
    {"DigitsSmall", "Nimbus Sans", -11, false, false, "12:34:56"},
    {"DigitsOddCell", "Nimbus Sans", 27, false, false, "09:59:59 PM"},
    {"DigitsLarge", "DejaVu Sans", -70, false, false, "10:00"},
    {"Italic", "DejaVu Serif", -33, true, false, "fWjy 7"},
    {"Underlined", "DejaVu Sans", -19, false, true, "Under lined"},
    {"Kerning", "Liberation Serif", -41, false, false, "AVAToWa"},
    {"LineSeparatorInside", "DejaVu Sans", -21, false, false, "12\xe2\x80\xa8:34\xe2\x80\xa9!"},
    {"AccentsAndFallback", "Liberation Sans", -23, false, false,
     "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad"},
};

constexpr int Passes = 5;

class TextPixelsTest : public SurfaceTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextPixelsTest, DrawTextMatchesTheToolkitAndReportsWhatItChanged) {
    const TextCase& c = GetParam();
    const int W = 420, H = 110, X = 7, Y = 5;
    Open(W, H);
    HFONT font = CreateFont(c.Height, 0, 0, 0, FW_NORMAL, c.Italic, c.Underline, 0, ANSI_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            VARIABLE_PITCH | FF_DONTCARE, c.Face);
    ASSERT_NE(font, nullptr);
    HGDIOBJ old = SelectObject(Dc, font);
    SetBkMode(Dc, TRANSPARENT);
    SetTextColor(Dc, RGB(20, 40, 200));
    // Drawn again and again, as a 3D face draws one text several times:
    // the later drawings come from what the first shaped, and from the
    // fourth on the font blends its glyphs from masks of its own.
    for (int pass = 0; pass < Passes; ++pass) {
        RECT box{X, Y, W, H};
        DrawText(Dc, c.Text, -1, &box, DT_SINGLELINE);
    }
    SelectObject(Dc, old);
    RECT touched = ReleaseSurfaceDC(Dc);
    Dc = nullptr;

    const QFont* qfont = win::toolkit::QtFont(ToolkitFontOf(font));
    ASSERT_NE(qfont, nullptr);
    QImage want(W, H, QImage::Format_RGB32);
    want.fill(QColor(255, 255, 255));
    {
        QPainter painter(&want);
        painter.setClipRect(X, Y, W - X, H - Y); // DrawText clips to its box
        painter.setFont(*qfont);
        painter.setPen(QColor(20, 40, 200));
        for (int pass = 0; pass < Passes; ++pass)
            painter.drawText(QPoint(X, Y + QFontMetrics(*qfont).ascent()),
                             QString::fromUtf8(c.Text));
    }
    int changed = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::uint32_t got = Pixels.Pixel(x, y);
            ASSERT_EQ(got, want.pixel(x, y) & 0xFFFFFFu) << c.Name << " at " << x << "," << y;
            if (got != gditest::White) {
                ++changed;
                ASSERT_TRUE(x >= touched.left && x < touched.right && y >= touched.top &&
                            y < touched.bottom)
                    << c.Name << ": changed pixel " << x << "," << y << " outside the reported box";
            }
        }
    EXPECT_GT(changed, 0) << c.Name;
    DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(Fonts, TextPixelsTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace

namespace {

// A clock's font shows a new text every second; after the first few, the
// layer puts each one together from glyphs it shaped before. Every text,
// either way, must be drawn and measured exactly as the toolkit does it.
struct ClockFontCase {
    const char* Name;
    const char* Face;
    int Height;
    bool Italic;
    bool Underline;
};

const ClockFontCase ClockFonts[] = {
    {"SansSmall", "Helvetica", -11, false, false},
    {"SansCell", "Nimbus Sans", 27, false, false},
    {"SansLarge", "DejaVu Sans", -70, false, false}, // past the toolkit's glyph cache
    {"Mono", "DejaVu Sans Mono", -23, false, false},
    {"SerifItalic", "Liberation Serif", -31, true, false},
    {"Underlined", "Liberation Sans", -19, false, true},
    {"NoSuchFont", "No Such Font At All", -17, false, false},
};

void PrintTo(const ClockFontCase& c, std::ostream* os) {
    *os << c.Name;
}

class ClockTextTest : public SurfaceTest, public ::testing::WithParamInterface<ClockFontCase> {};

TEST_P(ClockTextTest, EveryTextMatchesTheToolkitTickAfterTick) {
    const ClockFontCase& c = GetParam();
    const int W = 330, H = 100, X = 4, Y = 3;
    const std::uint32_t Teal = 0x008080;
    HFONT font = CreateFont(c.Height, 0, 0, 0, FW_NORMAL, c.Italic, c.Underline, 0, ANSI_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            VARIABLE_PITCH | FF_SWISS, c.Face);
    ASSERT_NE(font, nullptr);
    const char* texts[] = {"12:34:56", "12:34:57", "12:34:58", "12:34:59", "12:35:00",
                           "1:00:00",  "10:11:11", "9:59",     "7",        ":",
                           "88:88:88", "12:34:58", "4:07:19",  "11:01"};
    int composed = 0;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A face's colours, not black on white: the blending must match
        // over any background.
        Open(W, H, Teal);
        HGDIOBJ old = SelectObject(Dc, font);
        SetBkMode(Dc, TRANSPARENT);
        SetTextColor(Dc, RGB(255, 255, 0));
        RECT measured{0, 0, 0, 0};
        DrawText(Dc, text, -1, &measured, DT_CALCRECT | DT_SINGLELINE);
        RECT box{X, Y, W, H};
        DrawText(Dc, text, -1, &box, DT_SINGLELINE);
        SelectObject(Dc, old);
        ReleaseSurfaceDC(Dc);
        Dc = nullptr;

        const int id = ToolkitFontOf(font);
        const QFont* qfont = win::toolkit::QtFont(id);
        ASSERT_NE(qfont, nullptr);
        composed += win::toolkit::ComposedFromGlyphs(id, text, int(std::strlen(text))) ? 1 : 0;
        const QString qtext = QString::fromLatin1(text);
        EXPECT_EQ(measured.right, QFontMetrics(*qfont).horizontalAdvance(qtext));
        QImage want(W, H, QImage::Format_RGB32);
        want.fill(QColor::fromRgb(Teal));
        {
            QPainter painter(&want);
            painter.setClipRect(X, Y, W - X, H - Y);
            painter.setFont(*qfont);
            painter.setPen(QColor(255, 255, 0));
            painter.drawText(QPoint(X, Y + QFontMetrics(*qfont).ascent()), qtext);
        }
        int differing = 0, inked = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                differing += Pixels.Pixel(x, y) != (want.pixel(x, y) & 0xFFFFFFu) ? 1 : 0;
                inked += Pixels.Pixel(x, y) != Teal ? 1 : 0;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(inked, 0);
    }
    // Monospaced digits are never kerned: that font must have taken the short way.
    if (std::string(c.Name) == "Mono") {
        EXPECT_GT(composed, 0);
    }
    DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(Fonts, ClockTextTest, ::testing::ValuesIn(ClockFonts),
                         [](const ::testing::TestParamInfo<ClockFontCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace

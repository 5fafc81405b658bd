// The text fast paths engage where they should: every pixel test would
// still pass through the slow paths (shaping each text whole, drawing
// through the toolkit's painter) if one of them stopped engaging, so
// these look at the counts of the paths taken.
#include "gdifixture.h"

#include <QImage>
#include <QPainter>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "win/gdi/objects.h"
#include "win/qt/cachepolicy.h"
#include "win/qt/fontstore.h"

using gditest::SurfaceTest;

namespace {

// A plain font of `height` (negative: the em in pixels) in `face`.
HFONT PlainFont(int height, const char* face, BYTE pitch = VARIABLE_PITCH) {
    return CreateFont(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch, face);
}

struct FastPathCase {
    const char* Name;
    const char* Face;
    int Height; // negative: the em in pixels
    std::vector<const char*> Texts; // drawn in turn, each on a fresh paint
    bool Composes; // texts after the warm-up are put together from glyphs
    bool Blends;   // drawings after the warm-up are blended from masks
};

const std::vector<FastPathCase> Cases = {
    {"ClockTicks", "DejaVu Sans Mono", -20,
     {"12:34:56", "12:34:57", "12:34:58", "12:34:59", "12:35:00", "12:35:01"}, true, true},
    // Not only digits: a clock's date or a word in a monospaced font.
    {"Words", "DejaVu Sans Mono", -18, {"Mon 12", "Tue 13", "Wed 14", "Thu 15", "Fri 16"}, true, true},
    // A font used once (a size the fitting loop tried) keeps nothing.
    {"UsedOnce", "DejaVu Sans Mono", -21, {"12:34:56"}, false, false},
    // Past the sizes the painter draws from its glyph cache, where it fills
    // a text as one outline: blended still, as no two digits' ink meets.
    {"Large", "DejaVu Sans Mono", -70, {"10:00", "10:01", "10:02", "10:03", "10:04"}, true, true},
    // ... but where two glyphs' ink meets, the painter draws the text.
    {"LargeInkMeets", "DejaVu Sans", -90, {"AVAV", "VAVA", "AVVA", "VAAV", "AVAVA"}, false, false},
};

void PrintTo(const FastPathCase& c, std::ostream* os) { *os << c.Name; }

class FastPathTest : public SurfaceTest, public ::testing::WithParamInterface<FastPathCase> {};

TEST_P(FastPathTest, EngagesAfterTheWarmUpAndOnlyThen) {
    const FastPathCase& c = GetParam();
    HFONT font = PlainFont(c.Height, c.Face, FIXED_PITCH);
    ASSERT_NE(font, nullptr);
    const win::toolkit::FastPathCounts before = win::toolkit::FastPaths();
    for (const char* text : c.Texts) {
        Open(400, 100);
        HGDIOBJ old = SelectObject(Dc, font);
        SetBkMode(Dc, TRANSPARENT);
        RECT box{2, 2, 400, 100};
        DrawText(Dc, text, -1, &box, DT_SINGLELINE);
        SelectObject(Dc, old);
    }
    Close();
    const win::toolkit::FastPathCounts& after = win::toolkit::FastPaths();
    const long composed = after.Composed - before.Composed;
    const long blended = after.Blended - before.Blended;
    const long drawn = long(c.Texts.size());
    EXPECT_EQ(composed > 0, c.Composes) << composed << " of " << drawn << " texts composed";
    EXPECT_EQ(blended > 0, c.Blends) << blended << " of " << drawn << " texts blended";
    // Each text went one way or the other.
    EXPECT_EQ(after.Shaped - before.Shaped + composed, drawn);
    EXPECT_EQ(after.Painted - before.Painted + blended, drawn);
    DeleteObject(font);
}

// Composing is not for digits alone: texts of any printable characters a
// font shows again and again are put together, and must come out exactly
// as the toolkit draws them whole, kerned pairs and all.
TEST_F(SurfaceTest, ComposedWordsMatchTheToolkit) {
    const struct {
        const char* Face;
        int Height;
    } fonts[] = {{"DejaVu Sans Mono", -17}, {"Liberation Serif", -23}};
    const char* texts[] = {"Mon 12 Dec", "Tue 13 Dec", "AVATAR To", "Wed 14 Dec", "fi fl ffi",
                           "Mon 12 Dec", "[x] {y} ~z~", "Thu 15 Dec"};
    const int W = 300, H = 60, X = 3, Y = 2;
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.Face);
        HFONT font = PlainFont(f.Height, f.Face);
        ASSERT_NE(font, nullptr);
        const long composedBefore = win::toolkit::FastPaths().Composed;
        for (const char* text : texts) {
            SCOPED_TRACE(text);
            Open(W, H, 0x204060);
            HGDIOBJ old = SelectObject(Dc, font);
            SetBkMode(Dc, TRANSPARENT);
            SetTextColor(Dc, RGB(250, 240, 10));
            RECT box{X, Y, W, H};
            DrawText(Dc, text, -1, &box, DT_SINGLELINE);
            SelectObject(Dc, old);
            Close();
            const QFont* qfont = win::toolkit::QtFont(win::gdi::ToolkitFontOf(font));
            ASSERT_NE(qfont, nullptr);
            QImage want(W, H, QImage::Format_RGB32);
            want.fill(QColor::fromRgb(0x204060));
            {
                QPainter painter(&want);
                painter.setFont(*qfont);
                painter.setPen(QColor(250, 240, 10));
                painter.drawText(QPoint(X, Y + QFontMetrics(*qfont).ascent()),
                                 QString::fromLatin1(text));
            }
            int differing = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    differing += Pixels.Pixel(x, y) != (want.pixel(x, y) & 0xFFFFFFu) ? 1 : 0;
            EXPECT_EQ(differing, 0);
        }
        if (std::string(f.Face) == "DejaVu Sans Mono") {
            EXPECT_GT(win::toolkit::FastPaths().Composed, composedBefore);
        }
        DeleteObject(font);
    }
}

// Large glyphs, which the painter fills as one outline for the whole text,
// blended from masks come out as the painter draws them: a clock's digits
// at the size of a big window, and a second copy over the first in another
// colour, as a 3D face draws them. Where two glyphs' ink meets, the
// painter's own drawing is the only one that matches.
TEST_F(SurfaceTest, LargeBlendedTextMatchesTheToolkit) {
    const struct {
        const char* Face;
        int Height;
        const char* Text;
        bool Blends;
    } cases[] = {
        {"DejaVu Sans Mono", -70, "12:34:56", true},
        {"DejaVu Sans", -130, "10:15:07", true},
        {"Liberation Serif", -97, "23:59", true},
        {"DejaVu Sans", -90, "AVAVA", false},
    };
    const int W = 700, H = 170, X = 5, Y = 3, Dx = 3, Dy = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        HFONT font = PlainFont(c.Height, c.Face);
        ASSERT_NE(font, nullptr);
        const long blendedBefore = win::toolkit::FastPaths().Blended;
        const long sharedBefore = win::toolkit::FastPaths().SharedMasks;
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(round);
            Open(W, H, 0x204060);
            HGDIOBJ old = SelectObject(Dc, font);
            SetBkMode(Dc, TRANSPARENT);
            SetTextColor(Dc, RGB(10, 20, 30));
            RECT shadow{X + Dx, Y + Dy, W, H};
            DrawText(Dc, c.Text, -1, &shadow, DT_SINGLELINE);
            SetTextColor(Dc, RGB(250, 240, 10));
            RECT box{X, Y, W, H};
            DrawText(Dc, c.Text, -1, &box, DT_SINGLELINE);
            SelectObject(Dc, old);
            Close();
            const QFont* qfont = win::toolkit::QtFont(win::gdi::ToolkitFontOf(font));
            ASSERT_NE(qfont, nullptr);
            QImage want(W, H, QImage::Format_RGB32);
            want.fill(QColor::fromRgb(0x204060));
            {
                QPainter painter(&want);
                painter.setFont(*qfont);
                const int ascent = QFontMetrics(*qfont).ascent();
                painter.setPen(QColor(10, 20, 30));
                painter.drawText(QPoint(X + Dx, Y + Dy + ascent), QString::fromLatin1(c.Text));
                painter.setPen(QColor(250, 240, 10));
                painter.drawText(QPoint(X, Y + ascent), QString::fromLatin1(c.Text));
            }
            int differing = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    differing += Pixels.Pixel(x, y) != (want.pixel(x, y) & 0xFFFFFFu) ? 1 : 0;
            EXPECT_EQ(differing, 0);
        }
        EXPECT_EQ(win::toolkit::FastPaths().Blended > blendedBefore, c.Blends);
        // The shadow is the same glyphs whole pixels away: most of its
        // masks are the text's own.
        EXPECT_GT(win::toolkit::FastPaths().SharedMasks, sharedBefore);
        DeleteObject(font);
    }
}

// A tick redraws only the box of the digits that changed, which may cut
// through a neighbour's ink: glyphs blended from masks and cut by the clip
// on any side come out, inside it, as the same glyphs drawn whole, and
// leave everything outside it alone. A shadow under the face, as a 3D face
// draws them, so that the cut runs blend over learnt colours and new ones.
TEST_F(SurfaceTest, BlendedGlyphsCutByTheClipMatchTheWholeOnes) {
    constexpr int W = 260, H = 100, X = 5, Y = 3, Shadow = 2;
    constexpr std::uint32_t Background = 0x204060;
    const struct {
        const char* Face;
        int Height;
    } fonts[] = {
        {"DejaVu Sans", -30}, // masks kept by fraction of a pixel
        {"DejaVu Sans", -70}, // masks kept by place
    };
    // The clip, from the box of the whole text's ink and how deep it cuts.
    const struct {
        const char* Name;
        RECT (*Clip)(const RECT& ink, int depth);
    } cuts[] = {
        {"NotCut", [](const RECT&, int) { return RECT{0, 0, W, H}; }},
        {"Left", [](const RECT& i, int d) { return RECT{i.left + d, 0, W, H}; }},
        {"Right", [](const RECT& i, int d) { return RECT{0, 0, i.right - d, H}; }},
        {"Top", [](const RECT& i, int d) { return RECT{0, i.top + d, W, H}; }},
        {"Bottom", [](const RECT& i, int d) { return RECT{0, 0, W, i.bottom - d}; }},
        {"EverySide",
         [](const RECT& i, int d) {
             return RECT{i.left + d, i.top + d, i.right - d, i.bottom - d};
         }},
        // Both sides of one glyph, a few columns of it.
        {"Column",
         [](const RECT& i, int d) { return RECT{i.left + 4 + d, 0, i.left + 7 + d, H}; }},
    };
    // Depths that land on full runs and on partial ones (an edge is a
    // pixel or two).
    const int depths[] = {1, 2, 3, 5, 8};

    auto draw = [&](HFONT font, const RECT& clip) {
        Close();
        Pixels = win::gdi::Surface(W, H, Background);
        Dc = win::gdi::CreateSurfaceDC(&Pixels, POINT{0, 0}, clip);
        HGDIOBJ old = SelectObject(Dc, font);
        SetBkMode(Dc, TRANSPARENT);
        SetTextColor(Dc, RGB(10, 20, 30));
        RECT shadow{X + Shadow, Y + Shadow, W, H};
        DrawText(Dc, "12:34", -1, &shadow, DT_SINGLELINE);
        SetTextColor(Dc, RGB(250, 240, 10));
        RECT face{X, Y, W, H};
        DrawText(Dc, "12:34", -1, &face, DT_SINGLELINE);
        SelectObject(Dc, old);
        Close();
    };
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.Height);
        HFONT font = PlainFont(f.Height, f.Face);
        ASSERT_NE(font, nullptr);
        // The last of these from masks too: the font keeps them by then.
        for (int warm = 0; warm < 3; ++warm)
            draw(font, RECT{0, 0, W, H});
        const win::gdi::Surface whole = Pixels;
        const RECT ink = gditest::Ink(whole, Background);
        ASSERT_GT(ink.right - ink.left, 40);
        for (const auto& cut : cuts)
            for (int depth : depths) {
                SCOPED_TRACE(std::string(cut.Name) + " by " + std::to_string(depth));
                const RECT clip = cut.Clip(ink, depth);
                const long blendedBefore = win::toolkit::FastPaths().Blended;
                draw(font, clip);
                EXPECT_EQ(win::toolkit::FastPaths().Blended - blendedBefore, 2)
                    << "both copies blended from masks";
                int differing = 0, inkInside = 0, inkCut = 0;
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        const bool inside =
                            x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                        const std::uint32_t want = inside ? whole.Pixel(x, y) : Background;
                        differing += Pixels.Pixel(x, y) != want ? 1 : 0;
                        if (whole.Pixel(x, y) != Background)
                            ++(inside ? inkInside : inkCut);
                    }
                EXPECT_EQ(differing, 0);
                EXPECT_GT(inkInside, 0);
                EXPECT_EQ(inkCut > 0, std::string(cut.Name) != "NotCut");
            }
        DeleteObject(font);
    }
}

// A pen learns the few colours its text falls on (the background, the
// other copies' solid ink) and keeps them: the edges of a 3D face's
// copies fall on each other's edges too, a new shade each text, and
// learning one of those costs more than it serves. After the background
// changes, the new one is learnt within a few texts.
TEST_F(SurfaceTest, APenKeepsTheColoursBelowItsTextAndLearnsANewBackground) {
    HFONT font = PlainFont(-40, "DejaVu Sans");
    ASSERT_NE(font, nullptr);
    const char* texts[] = {"12:34:50", "12:34:51", "12:34:52", "12:34:53", "12:34:54",
                           "12:34:55", "12:34:56", "12:34:57", "12:34:58", "12:34:59"};
    // Colours taken while drawing each text in three copies, as a 3D face does.
    auto ticks = [&](COLORREF background) {
        std::vector<long> taken;
        for (const char* text : texts) {
            const long before = win::toolkit::FastPaths().ColoursTaken;
            Open(240, 60, background);
            HGDIOBJ old = SelectObject(Dc, font);
            SetBkMode(Dc, TRANSPARENT);
            const struct {
                int D;
                COLORREF Colour;
            } copies[] = {{-1, RGB(255, 255, 255)}, {1, RGB(0, 0, 0)}, {0, RGB(128, 128, 128)}};
            for (const auto& copy : copies) {
                SetTextColor(Dc, copy.Colour);
                RECT box{4 + copy.D, 4 + copy.D, 240, 60};
                DrawText(Dc, text, -1, &box, DT_SINGLELINE);
            }
            SelectObject(Dc, old);
            Close();
            taken.push_back(win::toolkit::FastPaths().ColoursTaken - before);
        }
        return taken;
    };
    ticks(0xC0C0C0); // the warm-up: masks, and the first colours
    const std::vector<long> steady = ticks(0xC0C0C0);
    EXPECT_EQ(std::accumulate(steady.begin(), steady.end(), 0L), 0L)
        << "colours taken again over the same background";
    const std::vector<long> changed = ticks(0x204060);
    EXPECT_GT(std::accumulate(changed.begin(), changed.begin() + 5, 0L), 0L)
        << "the new background was not learnt";
    EXPECT_EQ(std::accumulate(changed.begin() + 5, changed.end(), 0L), 0L)
        << "colours taken again once the new background was learnt";
    DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FastPathTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<FastPathCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace

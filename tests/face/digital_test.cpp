#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "bevelcheck.h"
#include "facewindow.h"
#include "win/gdi/objects.h"
#include "win/gdi/tailcache.h"

namespace facetest {
namespace {

struct TBox {
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // right and bottom exclusive
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    bool operator==(const TBox&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TBox& b) {
    return os << "[" << b.Left << ", " << b.Top << ") - [" << b.Right << ", " << b.Bottom << ")";
}

class DigitalFace : public FaceTest {
protected:
    // Width and height of a text in the face's current font.
    POINT Measure(const std::string& text) {
        HDC dc = GetDC(Hwnd());
        HGDIOBJ old = SelectObject(dc, NumbersFont);
        RECT r{0, 0, 0, 0};
        GetClientRect(Hwnd(), &r);
        DrawText(dc, text.c_str(), int(text.size()), &r, DT_CALCRECT);
        SelectObject(dc, old);
        ReleaseDC(Hwnd(), dc);
        return POINT{r.right - r.left, r.bottom - r.top};
    }
    std::string Text(const ClockTime& t) {
        char buffer[10];
        int n = FormatClockTime(t, buffer, TRUE);
        if (!ClockSettings.ShowSeconds)
            n -= 3;
        return std::string(buffer, size_t(n));
    }
    // The band a tick copies: the tail's width at the right end of the
    // centred text, as tall as the text plus its slack.
    TBox Band(const std::string& text, int tail) {
        RECT r;
        GetClientRect(Hwnd(), &r);
        const POINT whole = Measure(text);
        const POINT part = Measure(text.substr(text.size() - size_t(tail)));
        const int hb = whole.y + 1 + (ClockSettings.ThreeD ? 2 : 0);
        const int y = (r.bottom - hb) / 2 - 2;
        const int x = (r.right - whole.x) / 2 + whole.x - part.x;
        return TBox{x, y, x + part.x, y + hb + 4};
    }
    // The frame's pixels that show another colour than the bevel's.
    static int BevelPaintedOver(const TImage& img) {
        int over = 0;
        for (int y = 0; y < img.H; ++y)
            for (int x = 0; x < img.W; ++x) {
                const char frame = ExpectedBevel(0, 0, img.W, img.H, x, y);
                if (frame != '.' &&
                    img.At(x, y) != (frame == 'L' ? ClockColors.Hilight : ClockColors.Shadow))
                    ++over;
            }
        return over;
    }
    // Where the image differs from the background.
    static TBox Ink(const TImage& img, COLORREF background) {
        TBox box{img.W, img.H, 0, 0};
        for (int y = 2; y < img.H - 2; ++y)
            for (int x = 2; x < img.W - 2; ++x)
                if (img.At(x, y) != background) {
                    box.Left = std::min(box.Left, x);
                    box.Top = std::min(box.Top, y);
                    box.Right = std::max(box.Right, x + 1);
                    box.Bottom = std::max(box.Bottom, y + 1);
                }
        return box;
    }
};

TEST_F(DigitalFace, FrameAroundAFlatBackgroundAndTheTextCentred) {
    struct TCase {
        int W, H;
        ClockTime Time;
        short ShowSeconds;
    };
    // 8 at both ends: its ink sits evenly inside its advance.
    const TCase cases[] = {{220, 70, At(8, 8, 8), 1}, {150, 150, At(20, 8, 0), 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.W << " x " << c.H);
        ClockSettings.ShowSeconds = c.ShowSeconds;
        ResetNumbersFont();
        ASSERT_TRUE(Open(c.W, c.H));
        PaintAt(c.Time);
        const TImage img = Client();
        const POINT size = Measure(Text(c.Time));
        const TBox text{(c.W - size.x) / 2 - 1, (c.H - size.y) / 2 - 1, (c.W + size.x) / 2 + 2,
                        (c.H + size.y) / 2 + 2};
        for (int y = 0; y < c.H; ++y)
            for (int x = 0; x < c.W; ++x) {
                const char frame = ExpectedBevel(0, 0, c.W, c.H, x, y);
                const COLORREF expected = frame == 'L'   ? ClockColors.Hilight
                                          : frame == 'D' ? ClockColors.Shadow
                                                         : ClockColors.Background;
                if (frame != '.' || !text.Contains(x, y)) {
                    ASSERT_EQ(img.At(x, y), expected) << x << ", " << y;
                }
            }
        const TBox ink = Ink(img, ClockColors.Background);
        ASSERT_LT(ink.Left, ink.Right) << "no text drawn";
        EXPECT_LE(std::abs((ink.Left + ink.Right) - c.W), 4) << ink;
        EXPECT_GT(ink.Right - ink.Left, size.x * 3 / 4) << ink;
        Window.reset();
    }
}

// The three copies drawn with one colour each. A pixel that only one copy
// can have reached, and that copy fully covers, shows that copy's colour;
// which copy reaches where is read from a paint without 3D.
TEST_F(DigitalFace, ThreeDCopiesSitOnePixelUpLeftAndDownRight) {
    ASSERT_TRUE(Open(200, 70));
    const ClockTime t = At(12, 34, 56);
    ClockSettings.ThreeD = 0;
    PaintAt(t);
    const TImage flat = Client();
    ClockSettings.ThreeD = 1;
    PaintAt(t);
    const TImage raised = Client();

    const COLORREF bg = ClockColors.Background;
    auto inked = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < flat.W && y < flat.H && flat.At(x, y) != bg &&
               ExpectedBevel(0, 0, flat.W, flat.H, x, y) == '.';
    };
    auto full = [&](int x, int y) { return inked(x, y) && flat.At(x, y) == ClockColors.Numbers; };
    int hilightOnly = 0, shadowOnly = 0;
    for (int y = 2; y < flat.H - 2; ++y)
        for (int x = 2; x < flat.W - 2; ++x) {
            const bool main = inked(x, y);
            const bool up = inked(x + 1, y + 1); // the copy moved up and left lands here
            const bool down = inked(x - 1, y - 1);
            const COLORREF got = raised.At(x, y);
            if (!main && !up && !down) {
                ASSERT_EQ(got, bg) << x << ", " << y;
            } else if (full(x, y)) {
                ASSERT_EQ(got, ClockColors.Numbers) << x << ", " << y;
            } else if (!main && !down && full(x + 1, y + 1)) {
                ASSERT_EQ(got, ClockColors.TextHilight) << x << ", " << y;
                ++hilightOnly;
            } else if (!main && !up && full(x - 1, y - 1)) {
                ASSERT_EQ(got, ClockColors.TextShadow) << x << ", " << y;
                ++shadowOnly;
            }
        }
    EXPECT_GT(hilightOnly, 10);
    EXPECT_GT(shadowOnly, 10);
}

TEST_F(DigitalFace, TickChangesOnlyTheLastCharactersBand) {
    ASSERT_TRUE(Open(220, 70));
    PaintAt(At(12, 34, 56));
    const TImage before = Client();
    TickTo(At(12, 34, 57), 1);
    const TImage after = Client();
    const TBox band = Band("12:34:57", 1);

    int changed = 0;
    for (int y = 0; y < after.H; ++y)
        for (int x = 0; x < after.W; ++x)
            if (after.At(x, y) != before.At(x, y)) {
                ASSERT_TRUE(band.Contains(x, y)) << x << ", " << y << " outside " << band;
                ++changed;
            }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(Window->ChangedChars, -1);
    PaintAt(At(12, 34, 57));
    EXPECT_TRUE(Client() == after) << "the tick left a picture other than a full paint's";
}

// What a tick copies, seen on a window painted over with a marker colour
// after the full paint: only the copied rectangle loses the marker, and it
// then holds what a full paint at the new time shows.
struct TCopyCase {
    const char* Name;
    short ShowSeconds;
    short ThreeD;
    ClockTime From, To;
    short ChangedChars;
    int Tail; // characters of the shown text copied; 0 for the whole band
    friend void PrintTo(const TCopyCase& c, std::ostream* os) {
        *os << c.Name << ": " << Hms(c.From) << " to " << Hms(c.To) << ", changed "
            << c.ChangedChars << (c.ShowSeconds ? "" : ", seconds hidden")
            << (c.ThreeD ? ", 3D" : "");
    }
};

class DigitalTickCopy : public DigitalFace, public ::testing::WithParamInterface<TCopyCase> {};

// In a low window the band is taller than the client area and is cut at
// both ends; in a tall one it lies inside, and its top and height show.
TEST_P(DigitalTickCopy, CopiesExactlyTheChangedTail) {
    const TCopyCase& c = GetParam();
    ClockSettings.ShowSeconds = c.ShowSeconds;
    ClockSettings.ThreeD = c.ThreeD;
    for (int height : {80, 160}) {
        SCOPED_TRACE(::testing::Message() << "240 x " << height);
        ResetNumbersFont();
        ASSERT_TRUE(Open(240, height));
        PaintAt(c.From);
        FillClient(Marker);
        Pushed();
        TickTo(c.To, c.ChangedChars);
        const std::vector<RECT> pushed = Pushed();
        const TImage ticked = Client();
        EXPECT_EQ(Window->ChangedChars, -1);

        const std::string text = Text(c.To);
        TBox expected = Band(text, c.Tail ? c.Tail : int(text.size()));
        if (!c.Tail) {
            expected.Left = 0;
            expected.Right = ticked.W;
        } else if (c.ThreeD) {
            // the 3D copies reach one column beyond the tail on either side
            expected.Left -= 1;
            expected.Right += 1;
        }
        expected.Top = std::max(expected.Top, 0);
        expected.Bottom = std::min(expected.Bottom, ticked.H);
        PaintAt(c.To);
        const TImage full = Client();
        TBox copied{ticked.W, ticked.H, 0, 0};
        for (int y = 0; y < ticked.H; ++y)
            for (int x = 0; x < ticked.W; ++x)
                if (ticked.At(x, y) != Marker) {
                    copied.Left = std::min(copied.Left, x);
                    copied.Top = std::min(copied.Top, y);
                    copied.Right = std::max(copied.Right, x + 1);
                    copied.Bottom = std::max(copied.Bottom, y + 1);
                    ASSERT_EQ(ticked.At(x, y), full.At(x, y)) << x << ", " << y;
                } else {
                    ASSERT_FALSE(expected.Contains(x, y)) << x << ", " << y << " not copied";
                }
        EXPECT_EQ(copied, expected);
        // The screen gets that rectangle and nothing more.
        ASSERT_EQ(pushed.size(), 1u);
        EXPECT_EQ((TBox{pushed[0].left, pushed[0].top, pushed[0].right, pushed[0].bottom}),
                  expected);
        Window.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, DigitalTickCopy,
    ::testing::Values(
        TCopyCase{"UnitsOfTheSecond", 1, 0, At(12, 34, 56), At(12, 34, 57), 1, 1},
        TCopyCase{"UnitsOfTheSecond3D", 1, 1, At(12, 34, 56), At(12, 34, 57), 1, 1},
        TCopyCase{"TensOfTheSecond", 1, 0, At(12, 34, 59), At(12, 35, 0), 4, 4},
        TCopyCase{"HourUnits", 1, 1, At(10, 59, 59), At(11, 0, 0), 7, 7},
        TCopyCase{"HiddenSecondsMinuteUnits", 0, 0, At(12, 34, 0), At(12, 35, 0), 4, 1},
        TCopyCase{"HiddenSecondsMinuteTens", 0, 0, At(12, 39, 0), At(12, 40, 0), 5, 2},
        TCopyCase{"HiddenSecondsHour3D", 0, 1, At(11, 59, 0), At(12, 0, 0), 7, 4},
        TCopyCase{"WholeBand", 1, 0, At(12, 34, 56), At(12, 34, 57), -1, 0},
        TCopyCase{"WholeBand3D", 1, 1, At(9, 59, 59), At(10, 0, 0), -1, 0}),
    [](const ::testing::TestParamInfo<TCopyCase>& info) { return std::string(info.param.Name); });

// Real ticks across changes of every kind, the text's length included,
// leave the picture that one full paint at the last time draws, with and
// without the 3D copies (which reach a column beyond the changed tail).
TEST_F(DigitalFace, RunOfTicksEqualsOneFullPaint) {
    struct TCase {
        short ShowSeconds;
        ClockTime Start;
        int Step, Ticks;
    };
    const TCase cases[] = {
        {1, At(12, 58, 50), 1, 90}, // 12:59:59 to 1:00:00 shortens the text
        {1, At(9, 59, 30), 1, 60},  // 9:59:59 to 10:00:00 lengthens it
        {0, At(9, 30, 0), 60, 60},
        {0, At(23, 10, 0), 60, 80}, // 11:59 to 12:00, then 12:59 to 1:00
    };
    for (short threeD : {0, 1})
        for (const TCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << int(c.Start.Hour) << ":" << int(c.Start.Minute)
                                              << (threeD ? " 3D" : ""));
            ClockSettings.ThreeD = threeD;
            ClockSettings.ShowSeconds = c.ShowSeconds;
            ResetNumbersFont();
            ASSERT_TRUE(Open(160, 60));
            ExpectTicksEqualAFullPaint(c.Start, c.Step, c.Ticks);
            Window.reset();
        }
}

// After a minute every tail a tick reads is one composed before, and the
// layer takes it from the font's cache of tails instead of drawing it
// again: each tick's picture must still be a full paint's at its second,
// through the hour's change too, and the cache goes with the font.
TEST_F(DigitalFace, TailsTakenFromTheCacheLeaveWhatAFullPaintDraws) {
    struct TCase {
        int W, H;
        short ThreeD;
        ClockTime Start;
    };
    const TCase cases[] = {
        {160, 60, 0, At(10, 58, 40)},
        {160, 60, 1, At(12, 58, 50)}, // the text shortens at 1:00:00
        {320, 120, 1, At(9, 58, 55)}, // and lengthens at 10:00:00
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.W << " x " << c.H << ", " << Hms(c.Start)
                                          << (c.ThreeD ? ", 3D" : ""));
        ClockSettings.ThreeD = c.ThreeD;
        ClockSettings.ShowSeconds = 1;
        ResetNumbersFont();
        win::gdi::ClearTailCacheForTest();
        ASSERT_TRUE(Open(c.W, c.H));
        PaintAt(c.Start);
        int now = Seconds(c.Start);
        for (int i = 0; i < 150; ++i) {
            TimerAt(FromSeconds(++now));
            const TImage ticked = Client();
            PaintAt(FromSeconds(now));
            ASSERT_TRUE(Client() == ticked) << "the tick to " << Hms(FromSeconds(now))
                                            << " left a picture other than a full paint's";
        }
        const win::gdi::TailCacheCounts kept = win::gdi::TailCacheForTest();
        EXPECT_GT(kept.Hits, 20) << "the tails of the minute after were drawn again";
        EXPECT_GT(kept.Parts, 0u);
        Window.reset();
        ResetNumbersFont();
        EXPECT_EQ(win::gdi::TailCacheForTest().Parts, 0u) << "the tails outlived their font";
        EXPECT_EQ(win::gdi::TailCacheForTest().Bytes, 0u);
    }
}

// Every installed face, script faces whose ink passes their advance
// included: what a tick leaves equals a full paint at its second, in the
// bands of one changed digit, of a minute's change and of a shorter text.
TEST_F(DigitalFace, TicksEqualAFullPaintInEveryInstalledFont) {
    ASSERT_TRUE(Open(200, 100));
    std::vector<std::string> families;
    HDC dc = GetDC(Hwnd());
    EnumFontFamilies(
        dc, nullptr,
        [](const ENUMLOGFONT* f, const NEWTEXTMETRIC*, int, LPARAM data) {
            reinterpret_cast<std::vector<std::string>*>(data)->push_back(f->elfLogFont.lfFaceName);
            return 1;
        },
        LPARAM(&families));
    ReleaseDC(Hwnd(), dc);
    Window.reset();
    ASSERT_NE(std::find(families.begin(), families.end(), "Z003"), families.end())
        << "the script face the tests need is not installed";

    struct TCase {
        int W, H;
        short ShowSeconds, ThreeD;
        ClockTime Start;
        int Step;
    };
    const TCase cases[] = {
        {200, 100, 1, 0, At(10, 11, 11), 1}, {200, 100, 1, 1, At(10, 11, 59), 1},
        {160, 60, 1, 0, At(12, 59, 59), 1},  {160, 60, 0, 1, At(10, 19, 0), 60},
        {240, 80, 0, 0, At(10, 59, 0), 60},  {80, 80, 1, 1, At(10, 48, 39), 1},
        {33, 21, 1, 0, At(10, 48, 38), 1},
    };
    for (const std::string& family : families)
        for (const TCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << family << ", " << c.W << " x " << c.H << ", "
                                              << Hms(c.Start) << (c.ThreeD ? ", 3D" : ""));
            std::strncpy(TypeFace, family.c_str(), sizeof TypeFace - 1);
            ClockSettings.ShowSeconds = c.ShowSeconds;
            ClockSettings.ThreeD = c.ThreeD;
            ResetNumbersFont();
            ASSERT_TRUE(Open(c.W, c.H));
            ExpectTicksEqualAFullPaint(c.Start, c.Step, 1);
            Window.reset();
        }
}

// --- the fitted font

class DigitalFit : public DigitalFace {
protected:
    long Fit(const ClockTime& t) {
        const long before = win::gdi::FontsCreated();
        PaintAt(t);
        return win::gdi::FontsCreated() - before;
    }
    // Width and height of text in the font the face asks for at a character
    // height, measured on the window's context.
    POINT TextSize(int charHeight, const char* text) {
        HFONT font = CreateFont(-charHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                VARIABLE_PITCH | FF_DONTCARE, TypeFace);
        HDC dc = GetDC(Hwnd());
        HGDIOBJ old = SelectObject(dc, font);
        RECT r{0, 0, 0, 0};
        DrawText(dc, text, int(std::strlen(text)), &r, DT_CALCRECT);
        SelectObject(dc, old);
        ReleaseDC(Hwnd(), dc);
        DeleteObject(font);
        return POINT{r.right - r.left, r.bottom - r.top};
    }
    // Where the text's ink lies in NumbersFont, drawn centred in a w by h
    // rectangle without the face's clip.
    TBox Unclipped(const std::string& text, int w, int h) {
        constexpr int spare = 100;
        HDC window = GetDC(Hwnd());
        HDC mem = CreateCompatibleDC(window);
        HBITMAP bitmap = CreateCompatibleBitmap(window, w, h + 2 * spare);
        HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
        HBRUSH brush = CreateSolidBrush(ClockColors.Background);
        RECT all{0, 0, w, h + 2 * spare};
        FillRect(mem, &all, brush);
        HGDIOBJ oldFont = SelectObject(mem, NumbersFont);
        SetBkMode(mem, TRANSPARENT);
        SetTextColor(mem, ClockColors.Numbers);
        RECT face{0, spare, w, spare + h};
        DrawText(mem, text.c_str(), int(text.size()), &face,
                 DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        TBox box = Ink(ReadImage(mem, w, h + 2 * spare), ClockColors.Background);
        box.Top -= spare;
        box.Bottom -= spare;
        SelectObject(mem, oldFont);
        SelectObject(mem, oldBitmap);
        DeleteObject(brush);
        DeleteObject(bitmap);
        DeleteDC(mem);
        ReleaseDC(Hwnd(), window);
        return box;
    }
    static double Grown(double start, long steps) {
        for (long i = 0; i < steps; ++i)
            start += 0.2;
        return start;
    }
};

TEST_F(DigitalFit, ATextThatFitsAtOnceMakesOneFont) {
    ClockSettings.ShowSeconds = 0;
    ASSERT_TRUE(Open(400, 300));
    EXPECT_EQ(Fit(At(1, 4, 0)), 1);
    EXPECT_EQ(FitDivisorSeconds, 3.0);
    EXPECT_EQ(FitDivisorPlain, 2.0);
    EXPECT_EQ(Fit(At(1, 4, 0)), 0) << "a kept font is not fitted again";
}

// The edges of the fit: a text as wide as the client width less 4, or as
// high as the client height less 2, does not fit; one pixel less does.
TEST_F(DigitalFit, TheFitsEdgesFourPixelsOfWidthAndTwoOfHeight) {
    ClockSettings.ShowSeconds = 0;
    ASSERT_TRUE(Open(100, 100));
    // Widths at which "1:04" in the first font, half the width high, comes
    // out exactly 4 and exactly 5 pixels narrower than the window.
    int gapOfFour = 0, gapOfFive = 0;
    for (int w = 40; w <= 400 && !(gapOfFour && gapOfFive); ++w) {
        const int gap = w - TextSize(w / 2, "1:04").x;
        if (gap == 4 && !gapOfFour)
            gapOfFour = w;
        if (gap == 5 && !gapOfFive)
            gapOfFive = w;
    }
    ASSERT_NE(gapOfFour, 0) << "no width leaves a gap of 4 in this font";
    ASSERT_NE(gapOfFive, 0) << "no width leaves a gap of 5 in this font";
    const POINT tall = TextSize(200, "1:04");
    ASSERT_LT(tall.x, 400 - 4);

    struct TCase {
        int W, H;
        bool Fits;
    };
    const TCase cases[] = {{gapOfFour, 3 * gapOfFour, false},
                           {gapOfFive, 3 * gapOfFive, true},
                           {400, tall.y + 2, false},
                           {400, tall.y + 3, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.W << " x " << c.H);
        Resize(c.W, c.H);
        ResetNumbersFont();
        const long fonts = Fit(At(1, 4, 0));
        if (c.Fits) {
            EXPECT_EQ(fonts, 1);
            EXPECT_EQ(FitDivisorPlain, 2.0);
        } else {
            EXPECT_GT(fonts, 1);
            EXPECT_GT(FitDivisorPlain, 2.0);
        }
    }
}

TEST_F(DigitalFit, GrowsTheDivisorsTogetherUntilTheTextFits) {
    ASSERT_TRUE(Open(300, 100));
    const long fonts = Fit(At(12, 34, 56));
    ASSERT_GT(fonts, 1);
    ASSERT_LT(fonts, 11);
    EXPECT_EQ(FitDivisorSeconds, Grown(3.0, fonts - 1));
    EXPECT_EQ(FitDivisorPlain, Grown(2.0, fonts - 1));
    const POINT size = Measure("12:34:56");
    EXPECT_LT(size.x, 300 - 4);
    EXPECT_LT(size.y, 100 - 2);
    EXPECT_EQ(win::gdi::LiveObjects().Fonts, 1) << "the fonts that did not fit are gone";
}

// A window too low for the text's line but not for its digits: the cap
// holds, whatever the line's height.
TEST_F(DigitalFit, AWindowTooSmallStopsAtTheCap) {
    ASSERT_TRUE(Open(200, 50));
    EXPECT_EQ(Fit(At(12, 34, 56)), 11);
    EXPECT_EQ(FitDivisorSeconds, 5.000000000000002);
    EXPECT_EQ(FitDivisorPlain, 4.000000000000002);
    EXPECT_NE(NumbersFont, nullptr) << "the last font stays, fit or not";
    EXPECT_EQ(win::gdi::LiveObjects().Fonts, 1);

    // Past the cap the first font made stays.
    DeleteObject(NumbersFont);
    NumbersFont = nullptr;
    EXPECT_EQ(Fit(At(12, 34, 56)), 1);
    EXPECT_EQ(FitDivisorSeconds, 5.000000000000002);
}

// A long low window: the font at the cap is about a fifth of the width,
// many times the height of the face. Its digits would be cut at both ends
// and paint over the bevel; the fit shrinks it on until they fit the face.
TEST_F(DigitalFit, PastTheCapALowWindowsFontShrinksUntilItsDigitsFit) {
    struct TCase {
        int W, H;
    };
    const TCase sizes[] = {{780, 40}, {400, 20}, {200, 12}};
    for (const char* face : {"Helvetica", "Z003"})
        for (const TCase& c : sizes)
            for (short threeD : {0, 1})
                for (short seconds : {0, 1}) {
                    SCOPED_TRACE(::testing::Message()
                                 << face << ", " << c.W << " x " << c.H << (threeD ? ", 3D" : "")
                                 << (seconds ? "" : ", no seconds"));
                    std::strcpy(TypeFace, face);
                    ClockSettings.ThreeD = threeD;
                    ClockSettings.ShowSeconds = seconds;
                    ResetNumbersFont();
                    ASSERT_TRUE(Open(c.W, c.H));
                    PaintAt(At(10, 48, 37));
                    EXPECT_GT(FitDivisorSeconds, 5.0);
                    EXPECT_EQ(BevelPaintedOver(Client()), 0);
                    // The text in the fitted font, drawn where the face
                    // centres it but with rows to spare above and below,
                    // lies whole inside the face (the 3D copies a pixel
                    // beyond it).
                    const TBox ink = Unclipped(Text(At(10, 48, 37)), c.W, c.H);
                    ASSERT_LT(ink.Top, ink.Bottom) << "no text drawn";
                    EXPECT_GE(ink.Top, 2 + threeD) << ink;
                    EXPECT_LE(ink.Bottom, c.H - 2 - threeD) << ink;
                    EXPECT_GE(ink.Bottom - ink.Top, (c.H - 4) / 2) << ink << ": too small to read";
                    Window.reset();
                }
}

TEST_F(DigitalFit, AfterTheTickDropsTheFontTheFitStartsFromTheGrownDivisors) {
    ASSERT_TRUE(Open(300, 100));
    PaintAt(At(12, 59, 58));
    TimerAt(At(12, 59, 59)); // aligns CurrentTime with the time source
    const double seconds = FitDivisorSeconds, plain = FitDivisorPlain;
    ASSERT_GT(seconds, 3.0);

    const long before = win::gdi::FontsCreated();
    TimerAt(At(13, 0, 0)); // 12:59:59 to 1:00:00 drops the font and repaints
    EXPECT_EQ(win::gdi::FontsCreated() - before, 1) << "the shorter text fits at once";
    EXPECT_EQ(FitDivisorSeconds, seconds);
    EXPECT_EQ(FitDivisorPlain, plain);
}

TEST_F(DigitalFit, ResetBringsTheDivisorsBackAndTheFontGrowsAgain) {
    ClockSettings.ShowSeconds = 0;
    ASSERT_TRUE(Open(400, 100));
    EXPECT_EQ(Fit(At(1, 4, 0)), 11);

    const int fontsBefore = win::gdi::LiveObjects().Fonts;
    ResetNumbersFont();
    EXPECT_EQ(NumbersFont, nullptr);
    EXPECT_EQ(FitDivisorSeconds, 3.0);
    EXPECT_EQ(FitDivisorPlain, 2.0);
    EXPECT_EQ(win::gdi::LiveObjects().Fonts, fontsBefore - 1);

    Resize(400, 300);

    EXPECT_EQ(Fit(At(1, 4, 0)), 1);
    EXPECT_EQ(FitDivisorPlain, 2.0);
    const POINT size = Measure("1:04");
    EXPECT_GT(size.y, 400 / 2) << "the font is client width / 2 high again";
}

// The font asked for: the client width over the divisor in use, cut toward
// zero, as a character height (negative), in the chosen face. At the cap
// the divisors lie a hair above 5.0 and 4.0, so 200 / d falls just short of
// 40 and 50 (in a window whose digits fit that font).
TEST_F(DigitalFit, TheFontAsksForTheWidthOverTheDivisorCutTowardZero) {
    struct TCase {
        int W, H;
        short ShowSeconds;
        int Height;
    };
    const TCase cases[] = {{200, 50, 1, -39}, {200, 50, 0, -49}, {400, 300, 0, -200}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.W << " x " << c.H << ", seconds " << c.ShowSeconds);
        ClockSettings.ShowSeconds = c.ShowSeconds;
        ResetNumbersFont();
        ASSERT_TRUE(Open(c.W, c.H));
        PaintAt(At(1, 4, 5));
        const win::gdi::FontObject* font = win::gdi::FindFont(NumbersFont);
        ASSERT_NE(font, nullptr);
        const LOGFONT& log = font->Log;
        EXPECT_EQ(log.lfHeight, c.Height);
        EXPECT_EQ(log.lfWidth, 0);
        EXPECT_EQ(log.lfEscapement, 0);
        EXPECT_EQ(log.lfOrientation, 0);
        EXPECT_EQ(log.lfWeight, FW_NORMAL);
        EXPECT_EQ(log.lfItalic, 0);
        EXPECT_EQ(log.lfUnderline, 0);
        EXPECT_EQ(log.lfStrikeOut, 0);
        EXPECT_EQ(log.lfCharSet, ANSI_CHARSET);
        EXPECT_EQ(log.lfOutPrecision, OUT_DEFAULT_PRECIS);
        EXPECT_EQ(log.lfClipPrecision, CLIP_DEFAULT_PRECIS);
        EXPECT_EQ(log.lfQuality, DEFAULT_QUALITY);
        EXPECT_EQ(log.lfPitchAndFamily, VARIABLE_PITCH | FF_DONTCARE);
        EXPECT_STREQ(log.lfFaceName, "Helvetica");
        Window.reset();
    }
}

TEST_F(DigitalFit, AfterAResetAtMostElevenFonts) {
    ASSERT_TRUE(Open(200, 50));
    Fit(At(12, 34, 56));
    ResetNumbersFont();
    EXPECT_EQ(Fit(At(12, 34, 56)), 11);
}

} // namespace
} // namespace facetest

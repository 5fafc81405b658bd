#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "bevelcheck.h"
#include "face/analog.h"
#include "facewindow.h"

namespace facetest {
namespace {

TEST(DialGeometry, CentreRadiusAndHandLengths) {
    struct TCase {
        int W, H;
        short Cx, Cy, C, Hour, Hand;
    };
    const TCase cases[] = {
        {108, 60, 54, 30, 26, 13, 23},
        {300, 208, 150, 104, 100, 50, 88},
        {61, 109, 30, 54, 26, 13, 23}, // the smaller side rules, odd sizes truncate
        {9, 9, 4, 4, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        const TDialGeometry g = DialGeometry(RECT{0, 0, c.W, c.H});
        EXPECT_EQ(g.cx, c.Cx) << c.W << " x " << c.H;
        EXPECT_EQ(g.cy, c.Cy) << c.W << " x " << c.H;
        EXPECT_EQ(g.c, c.C) << c.W << " x " << c.H;
        EXPECT_EQ(g.HourLength(), c.Hour) << c.W << " x " << c.H;
        EXPECT_EQ(g.HandLength(), c.Hand) << c.W << " x " << c.H;
    }
}

// The quarters must come out exact, however close to zero the sine or
// cosine lands; elsewhere the products are cut toward zero.
TEST(HandEnd, QuartersExactAndEverythingElseCutTowardZero) {
    struct TCase {
        int Value, K;
        short Length;
        int X, Y; // relative to the centre
    };
    const TCase cases[] = {
        {3, 6, 13, 13, 0},     {15, 6, 13, 13, 0},  {0, 6, 13, 0, -13},  {12, 6, 13, 0, -13},
        {6, 6, 13, 0, 13},     {18, 6, 13, 0, 13},  {9, 6, 13, -13, 0},  {21, 6, 13, -13, 0},
        {0, 30, 23, 0, -23},   {15, 30, 23, 23, 0}, {30, 30, 23, 0, 23}, {45, 30, 23, -23, 0},
        {7, 30, 23, 15, -17},  // 15.39, -17.09: floor would give -18
        {40, 30, 23, -19, 11}, // -19.92, 11.5: rounding would give -20, 12
        {1, 6, 13, 6, -11},    // 6.5, -11.26: floor would give -12
    };
    for (const TCase& c : cases) {
        const POINT end = HandEnd(100, 50, c.Value, c.K, c.Length);
        EXPECT_EQ(end.x - 100, c.X) << c.Value << " of " << 2 * c.K;
        EXPECT_EQ(end.y - 50, c.Y) << c.Value << " of " << 2 * c.K;
    }
}

class AnalogFace : public FaceTest {
protected:
    void SetUp() override {
        FaceTest::SetUp();
        ClockSettings.FaceType = 1;
    }
    // What a hand XORs into each pixel it covers: over the dial it must show
    // its own colour.
    static COLORREF Ink(COLORREF hand) { return (hand ^ ClockColors.Face) & 0x00FFFFFF; }
    // The pixels a hand covers at t: a hand in the dial's own colour XORs
    // nothing in, so it leaves the picture as it was.
    std::set<std::pair<int, int>> HandPixels(const ClockTime& t, COLORREF TClockColors::*hand) {
        PaintAt(t);
        const TImage with = Client();
        const COLORREF saved = ClockColors.*hand;
        ClockColors.*hand = ClockColors.Face;
        PaintAt(t);
        const TImage without = Client();
        ClockColors.*hand = saved;
        std::set<std::pair<int, int>> pixels;
        for (int y = 0; y < with.H; ++y)
            for (int x = 0; x < with.W; ++x)
                if (with.At(x, y) != without.At(x, y))
                    pixels.insert({x, y});
        return pixels;
    }
    void HandsInvisible() {
        ClockColors.HourHand = ClockColors.MinuteHand = ClockColors.SecondHand = ClockColors.Face;
    }
};

TEST_F(AnalogFace, HandsAtThreeOClockEndWhereTheGeometrySays) {
    for (int hour : {3, 15}) {
        SCOPED_TRACE(hour);
        ASSERT_TRUE(Open(108, 60));
        PaintAt(At(hour, 0, 0));
        const TImage img = Client();
        const COLORREF face = ClockColors.Face;
        // Hour hand along the row of the centre, to (cx + 13, cy) exclusive.
        EXPECT_EQ(img.At(54 + 12, 30), ClockColors.HourHand);
        EXPECT_EQ(img.At(54 + 14, 30), face);
        // Minute and second hands on top of each other, up to (cx, cy - 23),
        // ending across the 12 o'clock mark (rows 7 to 9).
        const COLORREF both = Ink(ClockColors.MinuteHand) ^ Ink(ClockColors.SecondHand);
        EXPECT_EQ(img.At(54, 30 - 19), face ^ both);
        EXPECT_EQ(img.At(54, 30 - 22), ClockColors.HourMark ^ both);
        EXPECT_EQ(img.At(54, 30 - 24), face);
        // The hands are two pixels wide: across the hour hand, and across the
        // minute and second hands where they lie on each other.
        int hourRows = 0, bothColumns = 0;
        for (int y = 0; y < img.H; ++y)
            hourRows += img.At(54 + 6, y) == ClockColors.HourHand;
        for (int x = 0; x < img.W; ++x)
            bothColumns += img.At(x, 30 - 15) == (face ^ both);
        EXPECT_EQ(hourRows, 2);
        EXPECT_EQ(bothColumns, 2);
        EXPECT_EQ(HandEnd(54, 30, hour, 6, 13).x, 54 + 13);
        EXPECT_EQ(HandEnd(54, 30, 0, 30, 23).y, 30 - 23);
        Window.reset();
    }
}

// On true-colour pixels the hands must be seen in their own colours over the
// dial, not as the grey their colour XOR the grey dial would give, and the
// XOR must still take them away without a trace.
TEST_F(AnalogFace, DefaultHandsShowTheirOwnColoursOverTheDial) {
    ClockColors = TClockColors{};
    ASSERT_EQ(ClockColors.Face, COLORREF(0x808080));
    struct TCase {
        short ShowSeconds;
        ClockTime Time, Next; // Next moves the probed hand away
        int X, Y;             // half way along one hand, away from the others
        COLORREF Expected;
        const char* Hand;
    };
    // 108 by 60: centre (54, 30), hour hand 13 long, the others 23.
    const TCase cases[] = {
        {0, At(3, 0, 0), At(4, 0, 0), 54 + 6, 30, 0x0000FF, "hour"},
        {0, At(3, 0, 0), At(3, 15, 0), 54, 30 - 12, 0xFF0000, "minute"},
        {1, At(3, 0, 45), At(3, 0, 46), 54 - 12, 30, 0xFFFFFF, "second"},
        {1, At(3, 0, 45), At(4, 0, 45), 54 + 6, 30, 0x0000FF, "hour, with seconds"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Hand << " hand at " << Hms(c.Time));
        ClockSettings.ShowSeconds = c.ShowSeconds;
        ASSERT_TRUE(Open(108, 60));
        PaintAt(c.Time);
        const TImage painted = Client();
        EXPECT_EQ(painted.At(c.X, c.Y), c.Expected);
        // A tick on and back: the dial again where the hand stood, then
        // every pixel as the full paint left it.
        TickTo(c.Next, 1);
        EXPECT_EQ(Client().At(c.X, c.Y), ClockColors.Face);
        TickTo(c.Time, 1);
        EXPECT_TRUE(Client() == painted);
        Window.reset();
    }
}

TEST_F(AnalogFace, MarksDialAndFrameOfAHundredPixelDial) {
    HandsInvisible();
    ASSERT_TRUE(Open(300, 208));
    PaintAt(At(1, 7, 38));
    const TImage img = Client();
    const int cx = 150, cy = 104, c = 100;
    const COLORREF mark = ClockColors.HourMark, face = ClockColors.Face;
    struct TProbe {
        int X, Y;
        COLORREF Expected;
    };
    const TProbe probes[] = {
        // 12 o'clock: Ellipse(cx - 6, cy - 88, cx + 6, cy - 75)
        {cx, cy - 89, face},
        {cx, cy - 88, mark},
        {cx, cy - 76, mark},
        {cx, cy - 75, face},
        {cx - 7, cy - 82, face},
        {cx - 6, cy - 82, mark},
        {cx + 5, cy - 82, mark},
        {cx + 6, cy - 82, face},
        {cx, cy - 82, mark}, // filled, not only outlined
        // 9, 3 and 6 o'clock: lines from 88 towards 75 from the centre.
        {cx - 89, cy, face},
        {cx - 88, cy, mark},
        {cx - 76, cy, mark},
        {cx - 75, cy, face},
        {cx + 89, cy, face},
        {cx + 88, cy, mark},
        {cx + 76, cy, mark},
        {cx + 75, cy, face},
        {cx, cy + 89, face},
        {cx, cy + 88, mark},
        {cx, cy + 76, mark},
        {cx, cy + 75, face},
        // The dial's rim, with nothing outside it; drawn with the null pen,
        // it leaves out the last column and row of its box.
        {cx - c, cy, face},
        {cx - c - 1, cy, ClockColors.Background},
        {cx + c - 2, cy, face},
        {cx + c - 1, cy, ClockColors.Background},
        {cx, cy - c, face},
        {cx, cy - c - 1, ClockColors.Background},
        {cx, cy + c - 2, face},
        {cx, cy + c - 1, ClockColors.Background},
    };
    for (const TProbe& p : probes)
        EXPECT_EQ(img.At(p.X, p.Y), p.Expected)
            << "at (cx " << p.X - cx << ", cy " << p.Y - cy << ")";
    // Outside the dial's square only the frame and the background.
    for (int y = 0; y < img.H; ++y)
        for (int x = 0; x < img.W; ++x) {
            if (x >= cx - c && x < cx + c && y >= cy - c && y < cy + c)
                continue;
            const char frame = ExpectedBevel(0, 0, img.W, img.H, x, y);
            const COLORREF expected = frame == 'L'   ? ClockColors.Hilight
                                      : frame == 'D' ? ClockColors.Shadow
                                                     : ClockColors.Background;
            ASSERT_EQ(img.At(x, y), expected) << x << ", " << y;
        }
}

TEST_F(AnalogFace, ThreeDRimOnePixelOutsideTheDial) {
    HandsInvisible();
    ClockSettings.ThreeD = 1;
    ASSERT_TRUE(Open(300, 208));
    PaintAt(At(1, 7, 38));
    const TImage img = Client();
    const int cx = 150, cy = 104, c = 100;
    // The discs leave out their last column and row, like the dial. The
    // highlight's first column lies outside the dial's own square, so only
    // the larger square copied with 3D shows it.
    EXPECT_EQ(img.At(cx - c - 1, cy - 1), ClockColors.FaceHilight);
    EXPECT_EQ(img.At(cx, cy - c - 1), ClockColors.FaceHilight);
    EXPECT_EQ(img.At(cx + c - 1, cy), ClockColors.FaceShadow);
    EXPECT_EQ(img.At(cx, cy + c - 1), ClockColors.FaceShadow);
    EXPECT_EQ(img.At(cx - c, cy), ClockColors.Face);
    EXPECT_EQ(img.At(cx + c - 2, cy), ClockColors.Face);
    EXPECT_EQ(img.At(cx - c - 2, cy), ClockColors.Background);
    EXPECT_EQ(img.At(cx + c, cy), ClockColors.Background);
    EXPECT_EQ(img.At(cx, cy + c), ClockColors.Background);
}

// Each 3D disc is the dial moved one pixel, up-left for the highlight and
// down-right for the shadow; the shadow is drawn over the highlight and the
// dial over both. The dial's pixels come from a paint without 3D.
TEST_F(AnalogFace, ThreeDDiscsAreTheDialMovedOnePixel) {
    HandsInvisible();
    for (const auto& [w, h] : {std::pair{300, 208}, std::pair{61, 109}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        ASSERT_TRUE(Open(w, h));
        ClockSettings.ThreeD = 0;
        PaintAt(At(1, 7, 38));
        const TImage flat = Client();
        ClockSettings.ThreeD = 1;
        PaintAt(At(1, 7, 38));
        const TImage raised = Client();
        auto dial = [&](int x, int y) {
            return x >= 2 && y >= 2 && x < w - 2 && y < h - 2 &&
                   flat.At(x, y) != ClockColors.Background;
        };
        int hilight = 0, shadow = 0;
        for (int y = 2; y < h - 2; ++y)
            for (int x = 2; x < w - 2; ++x) {
                const COLORREF expected = dial(x, y)           ? flat.At(x, y)
                                          : dial(x - 1, y - 1) ? ClockColors.FaceShadow
                                          : dial(x + 1, y + 1) ? ClockColors.FaceHilight
                                                               : ClockColors.Background;
                ASSERT_EQ(raised.At(x, y), expected) << x << ", " << y;
                hilight += expected == ClockColors.FaceHilight;
                shadow += expected == ClockColors.FaceShadow;
            }
        EXPECT_GT(hilight, 0);
        EXPECT_GT(shadow, 0);
        Window.reset();
    }
}

// A tick takes the hands that moved away and draws them anew; every other
// pixel stays. Which pixels a hand covers comes from painting it invisible.
struct THandsCase {
    const char* Name;
    short ShowSeconds;
    ClockTime From, To;
    bool Hour, Minute, Second; // the hands that move
    friend void PrintTo(const THandsCase& c, std::ostream* os) {
        *os << c.Name << ": " << Hms(c.From) << " to " << Hms(c.To)
            << (c.ShowSeconds ? "" : ", seconds hidden");
    }
};

class AnalogTick : public AnalogFace, public ::testing::WithParamInterface<THandsCase> {};

TEST_P(AnalogTick, ChangesOnlyThePixelsOfTheHandsThatMoved) {
    const THandsCase& c = GetParam();
    ClockSettings.ShowSeconds = c.ShowSeconds;
    ASSERT_TRUE(Open(200, 200));
    // What the tick XORs into each pixel: every moved hand once where it
    // was and once where it goes.
    std::map<std::pair<int, int>, COLORREF> mask;
    const std::pair<bool, COLORREF TClockColors::*> hands[] = {
        {c.Hour, &TClockColors::HourHand},
        {c.Minute, &TClockColors::MinuteHand},
        {c.Second, &TClockColors::SecondHand}};
    for (const auto& [moves, colour] : hands)
        if (moves)
            for (const ClockTime& t : {c.From, c.To})
                for (const auto& p : HandPixels(t, colour))
                    mask[p] ^= Ink(ClockColors.*colour);

    PaintAt(c.From);
    const TImage before = Client();
    Pushed();
    TickTo(c.To, 1);
    const std::vector<RECT> pushed = Pushed();
    const TImage after = Client();
    // The screen gets the changed pixels, inside the box around the hands
    // drawn, and not much more than them: a hand is a thin slant, its box
    // is mostly pixels that stay.
    RECT box{after.W, after.H, 0, 0};
    for (const auto& [p, flip] : mask) {
        box.left = std::min(box.left, p.first);
        box.top = std::min(box.top, p.second);
        box.right = std::max(box.right, p.first + 1);
        box.bottom = std::max(box.bottom, p.second + 1);
    }
    ASSERT_FALSE(pushed.empty());
    long pushedArea = 0;
    for (const RECT& r : pushed) {
        EXPECT_TRUE(r.left >= box.left && r.top >= box.top && r.right <= box.right &&
                    r.bottom <= box.bottom)
            << r.left << "," << r.top << " " << r.right << "," << r.bottom;
        pushedArea += long(r.right - r.left) * (r.bottom - r.top);
    }
    const auto isPushed = [&](int x, int y) {
        for (const RECT& r : pushed)
            if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                return true;
        return false;
    };
    int changed = 0;
    for (int y = 0; y < after.H; ++y)
        for (int x = 0; x < after.W; ++x) {
            const auto it = mask.find({x, y});
            const COLORREF flip = it == mask.end() ? 0 : it->second;
            ASSERT_EQ(after.At(x, y), before.At(x, y) ^ flip) << x << ", " << y;
            changed += flip != 0;
            if (flip) {
                ASSERT_TRUE(isPushed(x, y)) << x << ", " << y << " changed but not pushed";
            }
        }
    EXPECT_GT(changed, 0);
    EXPECT_LE(pushedArea, 2L * changed + 32) << changed << " pixels changed";
    EXPECT_LT(pushedArea, long(box.right - box.left) * (box.bottom - box.top))
        << "less than the hands' box";
    EXPECT_EQ(DrawnHandsTime.Second, c.To.Second);
    EXPECT_EQ(DrawnHandsTime.Minute, c.To.Minute);
    PaintAt(c.To);
    EXPECT_TRUE(Client() == after);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, AnalogTick,
    ::testing::Values(
        THandsCase{"Second", 1, At(12, 34, 56), At(12, 34, 57), false, false, true},
        THandsCase{"MinuteAndSecond", 1, At(12, 34, 59), At(12, 35, 0), false, true, true},
        THandsCase{"AllThree", 1, At(3, 59, 59), At(4, 0, 0), true, true, true},
        THandsCase{"HiddenSecondsMinute", 0, At(12, 34, 10), At(12, 35, 10), false, true, false},
        // The shown time keeps the second it was sampled at; the second
        // hand it never drew must not be taken away.
        THandsCase{"HiddenSecondsMinuteOtherSecond", 0, At(12, 34, 10), At(12, 35, 0), false, true,
                   false},
        THandsCase{"HiddenSecondsHourAndMinute", 0, At(3, 59, 0), At(4, 0, 0), true, true, false}),
    [](const ::testing::TestParamInfo<THandsCase>& info) { return std::string(info.param.Name); });

TEST_F(AnalogFace, NoSecondHandWhileSecondsAreHidden) {
    ClockSettings.ShowSeconds = 0;
    ASSERT_TRUE(Open(120, 120));
    EXPECT_TRUE(HandPixels(At(12, 34, 56), &TClockColors::SecondHand).empty());
    EXPECT_FALSE(HandPixels(At(12, 34, 56), &TClockColors::MinuteHand).empty());
}

// Sixty real ticks after one full paint leave exactly the picture of a full
// paint at the last time.
struct TRunCase {
    const char* Name;
    short ShowSeconds, ThreeD;
    ClockTime Start;
    int Step; // seconds per tick
    friend void PrintTo(const TRunCase& c, std::ostream* os) {
        *os << c.Name << ": from " << Hms(c.Start) << " by " << c.Step << " s"
            << (c.ShowSeconds ? "" : ", seconds hidden") << (c.ThreeD ? ", 3D" : "");
    }
};

class AnalogRun : public AnalogFace, public ::testing::WithParamInterface<TRunCase> {};

TEST_P(AnalogRun, SixtyTicksEqualOneFullPaint) {
    const TRunCase& c = GetParam();
    ClockSettings.ShowSeconds = c.ShowSeconds;
    ClockSettings.ThreeD = c.ThreeD;
    ASSERT_TRUE(Open(150, 130));
    ExpectTicksEqualAFullPaint(c.Start, c.Step, 60);
}

INSTANTIATE_TEST_SUITE_P(Runs, AnalogRun,
                         ::testing::Values(TRunCase{"AMinuteOfSeconds", 1, 0, At(12, 34, 0), 1},
                                           TRunCase{"AcrossTheHour3D", 1, 1, At(3, 59, 30), 1},
                                           TRunCase{"AnHourOfMinutes", 0, 0, At(11, 30, 0), 60},
                                           TRunCase{"AcrossMidnight3D", 0, 1, At(23, 30, 0), 60}),
                         [](const ::testing::TestParamInfo<TRunCase>& info) {
                             return std::string(info.param.Name);
                         });

} // namespace
} // namespace facetest

// A picture whose screen takes kept tails as copies records which tail
// covers which rectangle and writes it in only when it is read. Whatever
// is done to it after, every read must give what copying the pixels at
// once gives, and the screen must get the same pixels as such a copy
// would have marked.
#include "gdifixture.h"

#include "win/gdi/tailcache.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace win::gdi;
using gditest::SamePixels;
using gditest::SurfaceTest;

namespace {

constexpr int W = 120, H = 40;

struct Tick {
    Surface* Dest = nullptr;
    HDC DestDc = nullptr;
    HFONT Font = nullptr;
    HDC Src = nullptr; // the bitmap of the last Compose
    HBITMAP Bitmap = nullptr;
    HGDIOBJ Own = nullptr;
};
using Step = std::function<void(Tick&)>;

void DropBitmap(Tick& r) {
    if (!r.Src)
        return;
    SelectObject(r.Src, r.Own);
    DeleteDC(r.Src);
    DeleteObject(r.Bitmap);
    r.Src = nullptr;
}

// A face as the digital clock composes it for a tick: a fill, a frame and
// the text, on a new bitmap of the whole picture.
Step Compose(const char* text, COLORREF back = RGB(192, 192, 192)) {
    return [=](Tick& r) {
        DropBitmap(r);
        r.Src = CreateCompatibleDC(r.DestDc);
        r.Bitmap = CreateCompatibleBitmap(r.DestDc, W, H);
        r.Own = SelectObject(r.Src, r.Bitmap);
        HBRUSH brush = CreateSolidBrush(back);
        HGDIOBJ oldBrush = SelectObject(r.Src, brush);
        HGDIOBJ oldPen = SelectObject(r.Src, GetStockObject(NULL_PEN));
        Rectangle(r.Src, 1, 1, W, H);
        HGDIOBJ oldFont = SelectObject(r.Src, r.Font);
        SetBkMode(r.Src, TRANSPARENT);
        SetTextColor(r.Src, RGB(0, 0, 128));
        RECT all{0, 0, W, H};
        DrawText(r.Src, text, -1, &all, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        SelectObject(r.Src, oldFont);
        SelectObject(r.Src, oldPen);
        SelectObject(r.Src, oldBrush);
        DeleteObject(brush);
    };
}

Step Copy(int x, int y, int w, int h) {
    return [=](Tick& r) { BitBlt(r.DestDc, x, y, w, h, r.Src, x, y, SRCCOPY); };
}

Step FillOnPicture(int left, int top, int right, int bottom) {
    return [=](Tick& r) {
        HBRUSH b = CreateSolidBrush(RGB(200, 0, 0));
        RECT box{left, top, right, bottom};
        FillRect(r.DestDc, &box, b);
        DeleteObject(b);
    };
}

// A part of the picture read out (a copy from the window's context), which
// writes in the tails there and no others.
Step ReadPicture(int x, int y, int w, int h) {
    return [=](Tick& r) {
        Surface into(W, H, 0);
        HDC to = CreateSurfaceDC(&into, POINT{0, 0}, RECT{0, 0, W, H});
        BitBlt(to, x, y, w, h, r.DestDc, x, y, SRCCOPY);
        ReleaseSurfaceDC(to);
    };
}

// The bitmap of the last compose read again after its tail was taken:
// its pixels there were owed.
Step ReadBitmapBack(Surface& into) {
    return [&into](Tick& r) {
        HDC to = CreateSurfaceDC(&into, POINT{0, 0}, RECT{0, 0, W, H});
        BitBlt(to, 0, 0, W, H, r.Src, 0, 0, SRCCOPY);
        ReleaseSurfaceDC(to);
    };
}

Step DeleteFont() {
    return [](Tick& r) {
        DeleteObject(r.Font);
        r.Font = nullptr;
    };
}

class PlacedTails : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        ClearTailCacheForTest();
    }
    void TearDown() override {
        ClearTailCacheForTest();
        SurfaceTest::TearDown();
    }
    // The steps onto a picture that takes tails, or one that does not;
    // `placed`: how many tails were placed and not yet written in at the
    // end, before anything reads the picture.
    Surface Play(bool takes, const std::vector<Step>& steps, std::size_t* placed = nullptr) {
        ClearTailCacheForTest();
        Surface dest(W, H, 0x123456);
        dest.SetTakesTails(takes);
        Tick r;
        r.Dest = &dest;
        r.DestDc = CreateSurfaceDC(&dest, POINT{0, 0}, RECT{0, 0, W, H});
        r.Font = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                            "Helvetica");
        for (const Step& step : steps)
            step(r);
        DropBitmap(r);
        if (r.Font)
            DeleteObject(r.Font);
        ReleaseSurfaceDC(r.DestDc);
        if (placed)
            *placed = dest.PlacedTailsForTest();
        return dest;
    }
};

TEST_F(PlacedTails, EveryReadGivesWhatCopyingAtOnceGives) {
    Surface owedNow(W, H, 0), owedLater(W, H, 0);
    const struct {
        const char* Name;
        std::vector<Step> Steps;
        std::vector<Step> Later; // the same steps where they read the picture back
        bool Placed;             // a tail is left placed, not written in
    } cases[] = {
        {"a new tail", {Compose("12:34"), Copy(70, 5, 40, 30)}, {}, true},
        {"a tail seen before",
         {Compose("12:34"), Copy(70, 5, 40, 30), Compose("12:35"), Copy(70, 5, 40, 30),
          Compose("12:34"), Copy(70, 5, 40, 30)},
         {},
         true},
        {"drawing over part of a placed tail",
         {Compose("12:34"), Copy(70, 5, 40, 30), FillOnPicture(60, 10, 80, 20)},
         {},
         false},
        {"a tail over part of another",
         {Compose("12:34"), Copy(70, 5, 40, 30), Compose("12:35"), Copy(50, 5, 40, 30)},
         {},
         true},
        {"a tail inside another, then drawing beside it",
         {Compose("12:34"), Copy(40, 0, 80, 40), Compose("12:35"), Copy(70, 5, 40, 30),
          FillOnPicture(40, 0, 50, 10)},
         {},
         false},
        {"a tail inside another, then drawing over the inner one only",
         {Compose("12:34"), Copy(40, 0, 80, 40), Compose("12:35"), Copy(70, 5, 40, 30),
          FillOnPicture(80, 10, 90, 20)},
         {},
         false},
        {"a tail inside another, the inner one read",
         {Compose("12:34"), Copy(40, 0, 80, 40), Compose("12:35"), Copy(70, 5, 40, 30),
          ReadPicture(80, 10, 5, 5)},
         {},
         false},
        {"a tail inside another, the outer one read beside it",
         {Compose("12:34"), Copy(40, 0, 80, 40), Compose("12:35"), Copy(70, 5, 40, 30),
          ReadPicture(42, 2, 5, 5)},
         {},
         true},
        {"a tail over the whole of another",
         {Compose("12:34"), Copy(70, 5, 40, 30), Compose("12:35"), Copy(60, 0, 60, 40)},
         {},
         true},
        {"a copy cut off by the picture's edge goes as pixels",
         {Compose("12:34"), Copy(90, 5, 40, 30)},
         {},
         false},
        {"the font gone while its tail is placed",
         {Compose("12:34"), Copy(70, 5, 40, 30), DeleteFont()},
         {},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::size_t placed = 0;
        Surface now = Play(false, c.Steps);
        Surface later = Play(true, c.Steps, &placed);
        EXPECT_EQ(placed > 0, c.Placed);
        EXPECT_NE(now.Pixel(90, 20), 0x123456u) << "the copy carried nothing";
        EXPECT_TRUE(SamePixels(now, later));
    }
    // A bitmap whose part was taken as a tail still gives that part when read.
    std::vector<Step> steps{Compose("12:34"), Copy(70, 5, 40, 30), Compose("12:34"),
                            Copy(70, 5, 40, 30)};
    std::vector<Step> plain = steps, taking = steps;
    plain.push_back(ReadBitmapBack(owedNow));
    taking.push_back(ReadBitmapBack(owedLater));
    Play(false, plain);
    std::size_t placed = 0;
    Play(true, taking, &placed);
    EXPECT_EQ(placed, 1u);
    EXPECT_TRUE(SamePixels(owedNow, owedLater));
    EXPECT_EQ(LiveObjects().Total(), Baseline.Total());
}

// The damage of a tail no push took is what the copy of its pixels marks:
// the spans that differ, and not the whole tail. One a push took is
// written in without any.
TEST_F(PlacedTails, ATailNotTakenGoesAsThePixelsItChanges) {
    const std::vector<Step> steps{Compose("12:34"), Copy(0, 0, W, H), Compose("12:35"),
                                  Copy(70, 5, 40, 30)};
    Surface plain = Play(false, {Compose("12:34"), Copy(0, 0, W, H)});
    plain.TakeDamage();
    {
        // The same second tick on a picture that draws at once.
        Surface expected = Play(false, steps);
        Surface taking = Play(true, steps);
        ASSERT_TRUE(taking.HasUnshownTails());
        taking.ShowTailsAsPixels();
        EXPECT_FALSE(taking.HasUnshownTails());
        const std::vector<RECT> want = expected.TakeDamage();
        const std::vector<RECT> got = taking.TakeDamage();
        ASSERT_FALSE(want.empty());
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(got[i].left == want[i].left && got[i].top == want[i].top &&
                        got[i].right == want[i].right && got[i].bottom == want[i].bottom)
                << i;
        EXPECT_TRUE(SamePixels(expected, taking));
    }
    Surface expected = Play(false, steps);
    Surface taken = Play(true, steps);
    // Both copies were tails; the second lies over the first, and both go
    // to the screen in that order.
    const std::vector<Surface::PlacedTail> tails = taken.TakeUnshownTails();
    ASSERT_EQ(tails.size(), 2u);
    EXPECT_EQ(tails[0].Area.right - tails[0].Area.left, W);
    EXPECT_EQ(tails[1].Area.right - tails[1].Area.left, 40);
    EXPECT_EQ(tails[1].Area.right - tails[1].Area.left, tails[1].Tail.Width);
    EXPECT_TRUE(SamePixels(expected, taken));
    EXPECT_TRUE(taken.TakeDamage().empty()) << "a tail the screen has came back as damage";
}

// The server's copy of a tail, as a test holds it: the pixels it was
// given, and how many such copies are alive.
int CopiesAlive = 0;
struct FakeServerCopy : TailOnServer {
    explicit FakeServerCopy(std::vector<std::uint32_t> pixels) : Pixels(std::move(pixels)) {
        ++CopiesAlive;
    }
    ~FakeServerCopy() override { --CopiesAlive; }
    bool Read(std::vector<std::uint32_t>& into) const override {
        ++Reads;
        into = Pixels;
        return true;
    }
    std::vector<std::uint32_t> Pixels;
    mutable int Reads = 0;
};

// One tick of "text" onto `dest` in a font of its own, which it returns:
// the tails it keeps go with that font.
HFONT TickInNewFont(const char* text, Surface& dest) {
    Tick r;
    r.Dest = &dest;
    r.DestDc = CreateSurfaceDC(&dest, POINT{0, 0}, RECT{0, 0, W, H});
    r.Font = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helvetica");
    Compose(text)(r);
    Copy(70, 5, 40, 30)(r);
    DropBitmap(r);
    ReleaseSurfaceDC(r.DestDc);
    return r.Font;
}

// Once the server keeps a tail, the cache lets its own pixels go; every
// read that needs them (a placed tail written in, a copy the usual way,
// a bitmap's owed part) gets them from the server, and the server's copy
// goes with the last reference to it.
TEST_F(PlacedTails, ATailTheServerKeepsIsReadBackWhereItIsNeeded) {
    Surface expected(W, H, 0x123456);
    HFONT font = TickInNewFont("12:34", expected);
    DeleteObject(font);
    ClearTailCacheForTest();

    const FakeServerCopy* copy = nullptr;
    {
        Surface first(W, H, 0x123456);
        first.SetTakesTails(true);
        font = TickInNewFont("12:34", first);
        const std::vector<Surface::PlacedTail> placed = first.TakeUnshownTails();
        ASSERT_EQ(placed.size(), 1u);
        ASSERT_TRUE(placed[0].Tail.Pixels);
        auto made = std::make_shared<const FakeServerCopy>(std::vector<std::uint32_t>(
            placed[0].Tail.Pixels->begin(), placed[0].Tail.Pixels->end()));
        copy = made.get();
        ASSERT_TRUE(GiveTailToServer(placed[0].Tail.Id, std::move(made)));
        EXPECT_TRUE(SamePixels(first, expected)); // its own pixels, still held there

        // A hit now places a tail the client holds no pixels of.
        Surface again(W, H, 0x123456);
        again.SetTakesTails(true);
        HDC dc = CreateSurfaceDC(&again, POINT{0, 0}, RECT{0, 0, W, H});
        Tick r;
        r.DestDc = dc;
        r.Font = font;
        Compose("12:34")(r);
        Copy(70, 5, 40, 30)(r);
        // The bitmap's part is owed: read back, it comes from the server too.
        Surface owed(W, H, 0);
        ReadBitmapBack(owed)(r);
        DropBitmap(r);
        ReleaseSurfaceDC(dc);
        ASSERT_EQ(again.PlacedTailsForTest(), 1u);
        const int before = copy->Reads;
        EXPECT_TRUE(SamePixels(again, expected));
        EXPECT_GT(copy->Reads, before);

        // A copy onto a picture that takes no tails reads it as well.
        Surface plain(W, H, 0x123456);
        HFONT other = TickInNewFont("12:34", plain);
        DeleteObject(other);
        EXPECT_TRUE(SamePixels(plain, expected));
        EXPECT_EQ(CopiesAlive, 1);
    }
    // The cache still holds the part until its font goes.
    EXPECT_EQ(CopiesAlive, 1);
    DeleteObject(font);
    EXPECT_EQ(CopiesAlive, 0) << "the server's copy outlived its font";
    EXPECT_EQ(LiveObjects().Total(), Baseline.Total());
}

// A tail the server has shown keeps no pixels in the client: neither the
// cache nor the picture it was placed in holds them (a big window's tail
// is over a megabyte), and the picture reads them back if it writes the
// tail in after all.
TEST_F(PlacedTails, AShownTailOnTheServerLeavesNoPixelsInTheClient) {
    Surface expected(W, H, 0x123456);
    HFONT font = TickInNewFont("12:34", expected);
    DeleteObject(font);
    ClearTailCacheForTest();

    Surface shown(W, H, 0x123456);
    shown.SetTakesTails(true);
    font = TickInNewFont("12:34", shown);
    std::weak_ptr<const PixelVector> pixels;
    const FakeServerCopy* copy = nullptr;
    {
        const std::vector<Surface::PlacedTail> placed = shown.TakeUnshownTails();
        ASSERT_EQ(placed.size(), 1u);
        ASSERT_TRUE(placed[0].Tail.Pixels);
        pixels = placed[0].Tail.Pixels;
        auto made = std::make_shared<const FakeServerCopy>(std::vector<std::uint32_t>(
            placed[0].Tail.Pixels->begin(), placed[0].Tail.Pixels->end()));
        copy = made.get();
        ASSERT_TRUE(GiveTailToServer(placed[0].Tail.Id, made));
        shown.HandTailToServer(placed[0].Tail.Id, made);
    }
    EXPECT_TRUE(pixels.expired()) << "the client still holds a tail the server shows";
    ASSERT_EQ(shown.PlacedTailsForTest(), 1u);
    EXPECT_TRUE(SamePixels(shown, expected));
    EXPECT_EQ(copy->Reads, 1);
    DeleteObject(font);
    EXPECT_EQ(CopiesAlive, 0);
}

// The cache keeps big tails only where they go as copies, and never more
// than its budget.
TEST_F(PlacedTails, TheCacheStaysWithinItsBounds) {
    const int side = 200; // 160 KB a part: above the small bound, within the large
    std::vector<std::uint32_t> pixels(std::size_t(side) * side, 0x808080);
    auto keep = [&](int i) {
        TailRef kept;
        KeepTail("part" + std::to_string(i), {1}, pixels.data(), std::size_t(side), side, side,
                 &kept);
        return bool(kept);
    };
    KeepLargeTails(false);
    EXPECT_FALSE(keep(0)) << "a big tail kept where it cannot go as a copy";
    EXPECT_EQ(CountTails().Parts, 0u);

    KeepLargeTails(true);
    const std::size_t partBytes = pixels.size() * sizeof(std::uint32_t);
    const std::size_t fit = LargeTailsBytes / (partBytes + 8);
    for (int i = 0; i < int(fit) + 20; ++i)
        ASSERT_TRUE(keep(i));
    EXPECT_LE(CountTails().Bytes, LargeTailsBytes);
    // A minute of them fits, and no more than the count it keeps.
    EXPECT_GE(CountTails().Parts, std::min<std::size_t>(fit - 1, 127));
    EXPECT_GE(CountTails().Parts, 60u);
    EXPECT_LE(CountTails().Parts, 128u);
    // Too big even so.
    std::vector<std::uint32_t> huge(LargeTailBytes / 4 + 1024, 0);
    TailRef kept;
    KeepTail("huge", {1}, huge.data(), huge.size(), int(huge.size()), 1, &kept);
    EXPECT_FALSE(kept);

    // Back to small tails: the big ones go.
    KeepLargeTails(false);
    EXPECT_EQ(CountTails().Parts, 0u);
    EXPECT_EQ(CountTails().Bytes, 0u);
}

} // namespace

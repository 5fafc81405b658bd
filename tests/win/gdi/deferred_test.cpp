// A memory bitmap keeps its drawing and does it only where it is read.
// Whatever the order of drawing, copying out and deleting, every copy out
// of it must hold exactly what the same calls give on a surface that draws
// at once.
#include "gdifixture.h"

#include <functional>
#include <set>
#include <string>

using namespace win::gdi;
using gditest::SamePixels;
using gditest::SurfaceTest;

namespace {

constexpr int W = 90, H = 40;

struct Contexts {
    HDC Src = nullptr;  // where the picture is composed
    HDC Dest = nullptr; // what the copies land on
    HFONT Font = nullptr;
};
using Step = std::function<void(Contexts&)>;

// The kind of picture the clock composes: a filled face, bevel lines of
// two widths, a disc, an XOR line, three coloured copies of a text and an
// opaque one.
void Scene(Contexts& r) {
    HBRUSH face = CreateSolidBrush(RGB(0, 128, 128));
    HGDIOBJ oldBrush = SelectObject(r.Src, face);
    HGDIOBJ oldPen = SelectObject(r.Src, GetStockObject(NULL_PEN));
    Rectangle(r.Src, 2, 2, W - 1, H - 1);
    HPEN light = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HPEN dark = CreatePen(PS_SOLID, 2, RGB(64, 64, 64));
    SelectObject(r.Src, light);
    MoveTo(r.Src, 0, H - 1);
    LineTo(r.Src, 0, 0);
    LineTo(r.Src, W - 1, 0);
    SelectObject(r.Src, dark);
    LineTo(r.Src, W - 1, H - 1);
    LineTo(r.Src, 0, H - 1);
    HBRUSH disc = CreateSolidBrush(RGB(200, 40, 40));
    SelectObject(r.Src, disc);
    Ellipse(r.Src, 60, 5, 85, 30);
    SetROP2(r.Src, R2_XORPEN);
    SelectObject(r.Src, light);
    MoveTo(r.Src, 3, 35);
    LineTo(r.Src, 80, 4);
    SetROP2(r.Src, R2_COPYPEN);
    SelectObject(r.Src, oldPen);
    SelectObject(r.Src, oldBrush);
    DeleteObject(light);
    DeleteObject(dark);
    DeleteObject(disc);
    DeleteObject(face);

    HGDIOBJ oldFont = SelectObject(r.Src, r.Font);
    SetBkMode(r.Src, TRANSPARENT);
    const UINT centred = DT_SINGLELINE | DT_VCENTER | DT_CENTER;
    RECT up{-1, -1, W - 1, H - 1}, down{1, 1, W + 1, H + 1}, centre{0, 0, W, H};
    SetTextColor(r.Src, RGB(255, 255, 255));
    DrawText(r.Src, "12:34:56", -1, &up, centred);
    SetTextColor(r.Src, RGB(0, 0, 0));
    DrawText(r.Src, "12:34:56", -1, &down, centred);
    SetTextColor(r.Src, RGB(255, 255, 0));
    DrawText(r.Src, "12:34:56", -1, &centre, centred);
    SetBkMode(r.Src, OPAQUE);
    SetBkColor(r.Src, RGB(0, 0, 255));
    RECT corner{4, 26, 40, 38};
    DrawText(r.Src, "Opaque", -1, &corner, DT_SINGLELINE);
    SelectObject(r.Src, oldFont);
}

Step Copy(int x, int y, int w, int h) {
    return [=](Contexts& r) { BitBlt(r.Dest, x, y, w, h, r.Src, x, y, SRCCOPY); };
}

Step MoreDrawing() {
    return [](Contexts& r) {
        HBRUSH b = CreateSolidBrush(RGB(10, 200, 10));
        RECT fill{20, 10, 50, 20};
        FillRect(r.Src, &fill, b);
        DeleteObject(b);
        HGDIOBJ old = SelectObject(r.Src, r.Font);
        SetTextColor(r.Src, RGB(255, 0, 255));
        SetBkMode(r.Src, TRANSPARENT);
        RECT at{30, 5, W, H};
        DrawText(r.Src, "57", -1, &at, DT_SINGLELINE);
        SelectObject(r.Src, old);
    };
}

// The font goes before anything is copied out.
Step DeleteFont() {
    return [](Contexts& r) {
        DeleteObject(r.Font);
        r.Font = nullptr;
    };
}

// More drawing calls than the bitmap keeps before it draws them.
Step ManyLines() {
    return [](Contexts& r) {
        SelectObject(r.Src, GetStockObject(BLACK_PEN));
        SetROP2(r.Src, R2_XORPEN);
        for (int i = 0; i < 300; ++i) {
            MoveTo(r.Src, i % W, 0);
            LineTo(r.Src, (i * 7) % W, H - 1);
        }
        SetROP2(r.Src, R2_COPYPEN);
    };
}

Step XorLine() {
    return [](Contexts& r) {
        HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 255, 255));
        HGDIOBJ old = SelectObject(r.Src, pen);
        SetROP2(r.Src, R2_XORPEN);
        MoveTo(r.Src, 5, 35);
        LineTo(r.Src, 85, 3);
        SetROP2(r.Src, R2_COPYPEN);
        SelectObject(r.Src, old);
        DeleteObject(pen);
    };
}

// A face's background without an outline, as the clock fills it inside
// its frame: with the copy pen it sets every pixel of its box.
Step Fill(int rop) {
    return [rop](Contexts& r) {
        HBRUSH b = CreateSolidBrush(RGB(30, 60, 90));
        HGDIOBJ oldBrush = SelectObject(r.Src, b);
        HGDIOBJ oldPen = SelectObject(r.Src, GetStockObject(NULL_PEN));
        SetROP2(r.Src, rop);
        Rectangle(r.Src, 6, 4, W - 5, H - 3);
        SetROP2(r.Src, R2_COPYPEN);
        SelectObject(r.Src, oldPen);
        SelectObject(r.Src, oldBrush);
        DeleteObject(b);
    };
}

Step Probe(std::vector<COLORREF>& seen, int x, int y) {
    return [&seen, x, y](Contexts& r) { seen.push_back(GetPixel(r.Src, x, y)); };
}

class DeferredTest : public SurfaceTest {
protected:
    // The steps on a memory bitmap (deferred) or on a plain surface (drawn
    // at once); what the copies put on the destination.
    Surface Play(bool deferred, const std::vector<Step>& steps) {
        Surface dest(W, H, 0x123456);
        Surface plain(W, H, 0x000000); // a new bitmap is black as well
        Contexts r;
        r.Dest = CreateSurfaceDC(&dest, POINT{0, 0}, RECT{0, 0, W, H});
        HBITMAP bitmap = nullptr;
        HGDIOBJ own = nullptr;
        if (deferred) {
            r.Src = CreateCompatibleDC(r.Dest);
            bitmap = CreateCompatibleBitmap(r.Dest, W, H);
            own = SelectObject(r.Src, bitmap);
        } else {
            r.Src = CreateSurfaceDC(&plain, POINT{0, 0}, RECT{0, 0, W, H});
        }
        r.Font = CreateFont(-17, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                            "Helvetica");
        for (const Step& step : steps)
            step(r);
        if (deferred) {
            SelectObject(r.Src, own);
            DeleteDC(r.Src);
            DeleteObject(bitmap);
        } else {
            ReleaseSurfaceDC(r.Src);
        }
        if (r.Font)
            DeleteObject(r.Font);
        ReleaseSurfaceDC(r.Dest);
        return dest;
    }
};

std::size_t Colours(const Surface& s) {
    std::set<std::uint32_t> colours;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            colours.insert(s.Pixel(x, y));
    return colours.size();
}

TEST_F(DeferredTest, EveryCopyHoldsWhatDrawingAtOnceGives) {
    const struct {
        const char* Name;
        std::vector<Step> Steps;
    } cases[] = {
        {"the last digits", {Scene, Copy(58, 8, 24, 24)}},
        {"a band of the whole width", {Scene, Copy(0, 10, W, 20)}},
        {"the whole picture", {Scene, Copy(0, 0, W, H)}},
        {"reaching past the bitmap", {Scene, Copy(70, -5, 40, 60)}},
        {"a second copy inside the first", {Scene, Copy(10, 5, 60, 30), Copy(20, 10, 10, 10)}},
        {"a second copy beside the first", {Scene, Copy(10, 5, 20, 20), Copy(25, 15, 50, 20)}},
        {"drawing after a copy", {Scene, Copy(0, 0, 45, H), MoreDrawing(), Copy(30, 0, 60, H)}},
        {"drawing after a copy, all of it again",
         {Scene, Copy(40, 10, 10, 10), MoreDrawing(), Copy(0, 0, W, H)}},
        {"the font deleted before the copy", {Scene, DeleteFont(), Copy(50, 0, 40, H)}},
        {"more calls than are kept", {Scene, ManyLines(), Copy(5, 5, 70, 30)}},
        {"an empty copy, then a real one", {Scene, Copy(10, 10, 0, 5), Copy(10, 10, 30, 20)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Surface now = Play(false, c.Steps);
        Surface later = Play(true, c.Steps);
        // The copies really carry a drawn face: fill, frame, text and its smoothing.
        EXPECT_GT(Colours(now), 8u);
        EXPECT_TRUE(SamePixels(now, later));
    }
    EXPECT_EQ(LiveObjects().Total(), Baseline.Total());
}

TEST_F(DeferredTest, ReadingAPixelDoesTheDrawingThere) {
    std::vector<COLORREF> now, later;
    Play(false, {Scene, Probe(now, 45, 20), Probe(now, 1, 1), Probe(now, 70, 17)});
    Play(true, {Scene, Probe(later, 45, 20), Probe(later, 1, 1), Probe(later, 70, 17)});
    ASSERT_EQ(now.size(), 3u);
    EXPECT_NE(now[0], RGB(0, 0, 0)); // inside the face, not the bitmap's black
    EXPECT_EQ(now, later);
}

// A bitmap of the size of one just deleted is made on its storage, which
// still holds the old picture: wherever it is read, it reads black like a
// new one, whatever was or was not drawn on it since.
TEST_F(DeferredTest, ABitmapMadeAgainReadsBlackWhereNothingWasDrawn) {
    std::vector<COLORREF> later;
    const struct {
        const char* Name;
        std::vector<Step> Steps;
        std::vector<COLORREF>* Seen;
    } cases[] = {
        {"a copy of a part", {Copy(10, 5, 30, 20)}, nullptr},
        {"the whole picture", {Copy(0, 0, W, H)}, nullptr},
        {"a part, then the whole", {Copy(60, 0, 20, 10), Copy(0, 0, W, H)}, nullptr},
        {"an XOR line over it", {XorLine(), Copy(0, 0, W, H)}, nullptr},
        {"drawing over part of it", {MoreDrawing(), Copy(15, 0, 50, H)}, nullptr},
        {"a new face over it", {Scene, Copy(0, 0, W, H)}, nullptr},
        {"a new face, a band", {Scene, Copy(0, 12, W, 10)}, nullptr},
        {"a fill, the whole", {Fill(R2_COPYPEN), Copy(0, 0, W, H)}, nullptr},
        {"a fill, a corner across its edge", {Fill(R2_COPYPEN), Copy(2, 1, 10, 8)}, nullptr},
        {"a fill, inside it", {Fill(R2_COPYPEN), Copy(20, 10, 30, 15)}, nullptr},
        {"an XOR line, then a fill", {XorLine(), Fill(R2_COPYPEN), Copy(0, 0, W, H)}, nullptr},
        {"a fill, then an XOR line across it", {Fill(R2_COPYPEN), XorLine(), Copy(0, 0, W, H)},
         nullptr},
        {"a fill with XOR", {Fill(R2_XORPEN), Copy(0, 0, W, H)}, nullptr},
        {"a fill with NOT", {Fill(R2_NOT), Copy(0, 0, W, H)}, nullptr},
        {"a pixel", {Probe(later, 45, 20), Probe(later, 1, 1)}, &later},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The picture left on the storage.
        Play(true, {Scene, Copy(0, 0, W, H)});
        std::vector<COLORREF> seen;
        Surface fresh = Play(false, c.Steps);
        if (c.Seen)
            seen.swap(later);
        Surface reused = Play(true, c.Steps);
        EXPECT_TRUE(SamePixels(fresh, reused));
        if (c.Seen) {
            EXPECT_EQ(seen, later);
            later.clear();
        }
    }
    EXPECT_EQ(LiveObjects().Total(), Baseline.Total());
}

// A digital tick reads one part of its bitmap: the last digit, every tenth
// second two, at the minute four characters. Each size coming back finds
// the storage it had: storage made again is fresh pages, and each is a
// fault as it is first written. Storage that no part of a whole round
// after it has needed goes back.
TEST_F(DeferredTest, APartIsDrawnOnTheStorageOfTheLargestPartOfARound) {
    Surface bitmap(400, 100, 0);
    bitmap.DeferDrawing();
    // The storage a part is drawn on: where its first pixel is.
    auto read = [&](int chars) {
        bitmap.MarkStale();
        bitmap.Defer([](const RECT&) {}, 0, RECT{0, 0, 400, 100});
        const RECT part{380 - 20 * chars, 30, 380, 70};
        const std::uint32_t* at = bitmap.BitsWithin(part);
        return at + std::size_t(part.top) * bitmap.Stride() + part.left;
    };
    read(1);
    read(2);
    const std::uint32_t* minute = read(4);
    std::vector<int> moved;
    for (int second = 1; second < 180; ++second)
        if (read(second % 60 == 0 ? 4 : second % 10 == 0 ? 2 : 1) != minute)
            moved.push_back(second);
    EXPECT_EQ(moved, std::vector<int>{});

    // The hour's change reads the whole text; two minutes later its
    // storage has gone for the minute's size.
    const std::uint32_t* hour = read(8);
    for (int second = 1; second < 120; ++second)
        read(second % 60 == 0 ? 4 : second % 10 == 0 ? 2 : 1);
    const std::uint32_t* after = read(4);
    EXPECT_NE(after, hour);
    EXPECT_EQ(read(1), after);
}

} // namespace

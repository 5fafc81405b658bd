// A memory bitmap keeps its drawing and does it only where it is read.
// Whatever the order of drawing, copying out and deleting, every copy out
// of it must hold exactly what the same calls give on a surface that draws
// at once.
#include "deferredfixture.h"

using namespace deferredtest;

namespace {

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

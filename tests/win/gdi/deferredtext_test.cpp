// A memory bitmap's copies of the clock's kind of picture, text and its
// smoothing included, hold what drawing at once gives: the text drawn by
// the toolkit's own painter.
#include "deferredfixture.h"

using namespace deferredtest;

namespace {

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

} // namespace

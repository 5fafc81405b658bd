// What drawing changed on a surface, as a few rectangles: every drawing
// call reports the spans and rectangles it wrote (clipped), and these are
// gathered into bands, so that what goes to the screen costs in proportion
// to what was drawn, never to the size of the picture.
#pragma once

#include <cstddef>
#include <vector>

#include "win/types.h"

namespace win::gdi {

class Damage {
public:
    // Program pixels. An empty rectangle adds nothing. `drawn` is how many
    // of its pixels were written, where that is fewer than its area (the
    // box around a few steps of a slanted line); it weighs what may join.
    // `continuing`: the rectangle goes on from the last one added (the next
    // steps of a line), so only that one may take it in.
    void Add(const RECT& rect, long drawn = -1, bool continuing = false);
    bool Empty() const { return Pieces_.empty(); }
    // Everything added since the last Take, cut to [0, width) x [0, height);
    // the rectangles together cover every pixel added.
    std::vector<RECT> Take(int width, int height);
    void Clear() { Pieces_.clear(); }

private:
    struct Piece {
        RECT Rect;
        long Covered; // pixels added inside, counted once per addition
    };
    void JoinDownTo(std::size_t most);
    std::vector<Piece> Pieces_;
};

} // namespace win::gdi

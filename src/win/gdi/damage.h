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
    void Add(const RECT& rect, long drawn = -1, bool continuing = false) {
        if (drawn >= 0 && Record_) [[unlikely]]
            Keep(rect, drawn, continuing);
        Place(rect, drawn, continuing);
    }
    bool Empty() const { return Pieces_.empty(); }
    // Everything added since the last Take, cut to [0, width) x [0, height);
    // the rectangles together cover every pixel added.
    std::vector<RECT> Take(int width, int height);
    void Clear() { Pieces_.clear(); }

    // Every piece of a line added (a rectangle, not empty, with its count
    // of pixels drawn), as it was given, while a test keeps a list: for
    // telling two ways of drawing a line apart by what they report, which
    // the pieces they join into may not show. Only a call with a count
    // looks for the list, so the drawing calls that add whole rectangles,
    // nearly all of them, pay nothing for it.
    struct LinePiece {
        RECT Rect;
        long Drawn;
        bool Continuing;
    };
    void RecordLinesForTest(std::vector<LinePiece>* list) { Record_ = list; }

private:
    struct Piece {
        RECT Rect;
        long Covered; // pixels added inside, counted once per addition
    };
    void Place(const RECT& rect, long drawn, bool continuing);
    void Keep(const RECT& rect, long drawn, bool continuing);
    void JoinDownTo(std::size_t most);
    std::vector<Piece> Pieces_;
    std::vector<LinePiece>* Record_ = nullptr;
};

} // namespace win::gdi

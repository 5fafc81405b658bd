// Rectangles with the meanings Windows gives them: a rectangle is empty
// when it has no area (right <= left or bottom <= top), an intersection
// that is empty is all zero, and an empty rectangle adds nothing to a
// union. Margins are not rectangles: "none known" there is all zero,
// which EqualRect(m, RECT{}) asks.
#pragma once

#include <algorithm>

#include "win/types.h"

namespace win {

inline bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

inline bool EqualRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline RECT IntersectRect(const RECT& a, const RECT& b) {
    const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
    return IsEmpty(r) ? RECT{} : r;
}

inline RECT UnionRect(const RECT& a, const RECT& b) {
    if (IsEmpty(a))
        return b;
    if (IsEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace win

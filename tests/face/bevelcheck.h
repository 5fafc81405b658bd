// The bevelled frame as rows and columns of pixels, for rectangles big
// enough that the edges do not fold over each other.
#pragma once

namespace facetest {

// 'L' light, 'D' dark, '.' not part of the frame.
inline char ExpectedBevel(int x, int y, int w, int h, int px, int py) {
    const int r = x + w - 1, b = y + h - 1;
    auto in = [](int v, int lo, int hi) { return v >= lo && v <= hi; };
    const bool dark = (py == b && in(px, x, r - 1)) || (px == r && in(py, y + 1, b)) ||
                      (py == b - 1 && in(px, x + 1, r - 2)) ||
                      (px == r - 1 && in(py, y + 2, b - 1));
    if (dark)
        return 'D';
    const bool light = (px == x && in(py, y + 1, b)) || (py == y && in(px, x, r)) ||
                       (px == x + 1 && in(py, y + 2, b - 2)) ||
                       (py == y + 1 && in(px, x + 1, r - 1));
    return light ? 'L' : '.';
}

} // namespace facetest

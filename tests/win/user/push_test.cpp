// What a paint sends to the screen: what its drawing calls wrote, in a few
// rectangles, not the box around everything it touched.
#include "userfixture.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "win/gdi/surface.h"
#include "win/toolkit/hidpi.h"
#include "win/toolkit/nativeevents.h"

using namespace usertest;

namespace {

class Push : public UserTest {
protected:
    void TearDown() override {
        UserTest::TearDown();
        win::toolkit::SetDeviceScaleForTest(0);
    }

    HWND Shown(int scale) {
        win::toolkit::SetDeviceScaleForTest(scale);
        HWND hwnd = Make(WS_POPUP | WS_VISIBLE, 10, 20, 200, 160);
        win::user::PumpMessagesForTest();
        win::user::TakePushedRectsForTest();
        return hwnd;
    }
};

// The window's picture, device pixels.
std::vector<std::uint32_t> Snapshot(HWND hwnd) {
    const win::gdi::Surface* s = win::user::ImageOf(hwnd);
    return std::vector<std::uint32_t>(s->Bits(), s->Bits() + std::size_t(s->DeviceWidth()) *
                                                                 s->DeviceHeight());
}

void DrawLine(HWND hwnd, POINT from, POINT to, COLORREF colour) {
    HDC dc = GetDC(hwnd);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, from.x, from.y);
    LineTo(dc, to.x, to.y);
    SelectObject(dc, old);
    DeleteObject(pen);
    ReleaseDC(hwnd, dc);
}

void Dot(HDC dc, int x, int y, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r{x, y, x + 1, y + 1};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

std::vector<RECT> PushedTo(HWND hwnd) {
    std::vector<RECT> out;
    for (const auto& p : win::user::TakePushedRectsForTest())
        if (p.Hwnd == hwnd && !p.Icon)
            out.push_back(p.Rect);
    return out;
}

long AreaOf(const std::vector<RECT>& rects) {
    long area = 0;
    for (const RECT& r : rects)
        area += long(r.right - r.left) * (r.bottom - r.top);
    return area;
}

bool Covered(const std::vector<RECT>& rects, int x, int y) {
    for (const RECT& r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

struct TLineCase {
    const char* Name;
    POINT From, To;
    int Scale;
};

TEST_F(Push, AThinLineGoesAsBandsThatCoverItTheSameEachTimeItIsDrawn) {
    const TLineCase cases[] = {
        {"diagonal", {10, 10}, {170, 140}, 1},
        {"steep", {60, 5}, {90, 150}, 1},
        {"shallow", {5, 70}, {190, 90}, 1},
        {"against the slope", {180, 10}, {20, 150}, 1},
        {"diagonal at twice the density", {10, 10}, {170, 140}, 2},
    };
    for (const TLineCase& c : cases) {
        SCOPED_TRACE(c.Name);
        HWND hwnd = Shown(c.Scale);
        ASSERT_NE(hwnd, nullptr);
        const auto before = Snapshot(hwnd);
        DrawLine(hwnd, c.From, c.To, RGB(200, 0, 0));
        const std::vector<RECT> pushed = PushedTo(hwnd);
        const auto after = Snapshot(hwnd);
        const win::gdi::Surface* image = win::user::ImageOf(hwnd);
        const int scale = image->Scale(), stride = image->DeviceWidth();

        const RECT box{std::min(c.From.x, c.To.x), std::min(c.From.y, c.To.y),
                       std::max(c.From.x, c.To.x) + 1, std::max(c.From.y, c.To.y) + 1};
        long changed = 0;
        for (int y = 0; y < image->Height(); ++y)
            for (int x = 0; x < image->Width(); ++x) {
                bool differs = false;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        std::size_t at =
                            std::size_t(y * scale + dy) * stride + std::size_t(x * scale + dx);
                        differs |= before[at] != after[at];
                    }
                if (!differs)
                    continue;
                ++changed;
                ASSERT_TRUE(Covered(pushed, x, y)) << x << ", " << y << " changed but not pushed";
            }
        ASSERT_GT(changed, 100) << "the line was drawn";
        for (const RECT& r : pushed)
            EXPECT_TRUE(r.left >= box.left && r.top >= box.top && r.right <= box.right &&
                        r.bottom <= box.bottom)
                << r.left << "," << r.top << " " << r.right << "," << r.bottom;
        EXPECT_LT(AreaOf(pushed) * 8, long(box.right - box.left) * (box.bottom - box.top))
            << "far less than the line's box; " << changed << " pixels changed, " << AreaOf(pushed)
            << " pushed in " << pushed.size();

        // What was drawn goes, whether or not the pixels were already so:
        // nothing compares the picture with what the screen was given.
        DrawLine(hwnd, c.From, c.To, RGB(200, 0, 0));
        EXPECT_EQ(PushedTo(hwnd), pushed) << "the same line again goes as the same bands";
        DestroyWindow(hwnd);
    }
}

// Two dots far apart are two tiny pushes, not the box between them,
// whether they share a row, a column or neither.
TEST_F(Push, FarApartChangesArePushedApart) {
    const POINT pairs[][2] = {
        {{3, 4}, {190, 150}},
        {{10, 80}, {180, 80}},
        {{100, 5}, {100, 150}},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(::testing::Message()
                     << pair[0].x << "," << pair[0].y << " and " << pair[1].x << "," << pair[1].y);
        HWND hwnd = Shown(1);
        HDC dc = GetDC(hwnd);
        for (const POINT& p : pair)
            Dot(dc, p.x, p.y, RGB(0, 0, 0));
        ReleaseDC(hwnd, dc);
        const std::vector<RECT> pushed = PushedTo(hwnd);
        EXPECT_EQ(AreaOf(pushed), 2);
        for (const POINT& p : pair)
            EXPECT_TRUE(Covered(pushed, p.x, p.y));
        DestroyWindow(hwnd);
    }
}

// A copy of a band in which a few strokes differ from the window (a tick's
// copy of whole digits) sends those strokes, not the band.
TEST_F(Push, ACopySendsTheRowsItChangesFromFirstToLastChangedPixel) {
    HWND hwnd = Shown(1);
    HDC dc = GetDC(hwnd);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 200, 160);
    HGDIOBJ old = SelectObject(mem, bitmap);
    // The same picture as the window's, but for a short stroke and a dot.
    BitBlt(mem, 0, 0, 200, 160, dc, 0, 0, SRCCOPY);
    Dot(mem, 40, 50, RGB(0, 0, 255));
    Dot(mem, 44, 50, RGB(0, 0, 255));
    Dot(mem, 120, 70, RGB(0, 0, 255));
    ReleaseDC(hwnd, dc);
    PushedTo(hwnd);
    dc = GetDC(hwnd);
    BitBlt(dc, 0, 30, 200, 60, mem, 0, 30, SRCCOPY);
    ReleaseDC(hwnd, dc);
    const std::vector<RECT> pushed = PushedTo(hwnd);
    for (const POINT p : {POINT{40, 50}, POINT{44, 50}, POINT{120, 70}})
        EXPECT_TRUE(Covered(pushed, p.x, p.y)) << p.x << ", " << p.y;
    EXPECT_LE(AreaOf(pushed), 6) << "of a band of " << 200 * 60;
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
}

// Once the screen was given a pixel, putting back what was there before is
// a change again.
TEST_F(Push, UndoingAPushedChangeIsPushed) {
    HWND hwnd = Shown(1);
    const DWORD was = win::user::ImagePixelForTest(hwnd, 50, 60);
    HDC dc = GetDC(hwnd);
    Dot(dc, 50, 60, RGB(0, 0, 255));
    ReleaseDC(hwnd, dc);
    EXPECT_EQ(PushedTo(hwnd), (std::vector<RECT>{{50, 60, 51, 61}}));
    dc = GetDC(hwnd);
    Dot(dc, 50, 60, win::gdi::ToColorRef(was & 0xFFFFFF));
    ReleaseDC(hwnd, dc);
    EXPECT_EQ(PushedTo(hwnd), (std::vector<RECT>{{50, 60, 51, 61}}));
}

// After a resize, a change in the part the window gained still reaches the
// screen, and alone.
TEST_F(Push, AResizedWindowStartsAfresh) {
    HWND hwnd = Shown(1);
    SetWindowPos(hwnd, nullptr, 0, 0, 120, 90, SWP_NOMOVE | SWP_NOZORDER);
    win::user::PumpMessagesForTest();
    win::user::TakePushedRectsForTest();
    HDC dc = GetDC(hwnd);
    Dot(dc, 110, 85, RGB(0, 0, 0));
    ReleaseDC(hwnd, dc);
    const std::vector<RECT> pushed = PushedTo(hwnd);
    EXPECT_TRUE(Covered(pushed, 110, 85));
    EXPECT_LE(AreaOf(pushed), 1);
}

// A tick of a big analog clock: a hand XORed away from one second and onto
// the next, two wide lines across half the window. What goes covers every
// pixel that changed and little more, at every angle, however coarsely a
// long line is marked to spare the join.
TEST_F(Push, AHandMovedAcrossABigWindowSendsLittleMoreThanItChanged) {
    constexpr int W = 640, H = 480, Length = 230;
    HWND hwnd = Make(WS_POPUP | WS_VISIBLE, 0, 0, W, H);
    ASSERT_NE(hwnd, nullptr);
    win::user::PumpMessagesForTest();
    PushedTo(hwnd);
    auto end = [&](int second) {
        const double a = second * (std::numbers::pi / 30) - std::numbers::pi / 2;
        return POINT{W / 2 + int(Length * std::cos(a)), H / 2 + int(Length * std::sin(a))};
    };
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(255, 0, 255));
    double worst = 0;
    int worstAt = -1;
    for (int second = 0; second < 60; ++second) {
        SCOPED_TRACE(second);
        const auto before = Snapshot(hwnd);
        HDC dc = GetDC(hwnd);
        HGDIOBJ old = SelectObject(dc, pen);
        SetROP2(dc, R2_XORPEN);
        for (int at : {second, second + 1}) {
            MoveTo(dc, W / 2, H / 2);
            const POINT to = end(at);
            LineTo(dc, to.x, to.y);
        }
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        const std::vector<RECT> pushed = PushedTo(hwnd);
        const auto after = Snapshot(hwnd);
        long changed = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (before[std::size_t(y) * W + x] != after[std::size_t(y) * W + x]) {
                    ++changed;
                    ASSERT_TRUE(Covered(pushed, x, y)) << x << ", " << y;
                }
        ASSERT_GT(changed, 2 * Length) << "both lines were drawn";
        const double ratio = double(AreaOf(pushed)) / double(changed);
        if (ratio > worst) {
            worst = ratio;
            worstAt = second;
        }
    }
    // A line marked in boxes of an eighth of its length sends 7.7 times.
    EXPECT_LE(worst, 3.0) << "pushed over changed, at second " << worstAt;
    DeleteObject(pen);
    DestroyWindow(hwnd);
}

} // namespace

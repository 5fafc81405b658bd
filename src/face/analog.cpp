#include "face/analog.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "face/face.h"
#include "model/clocktime.h"
#include "model/settings.h"
#include "win/windows.h"
#include "window/tickwell.h"

ClockTime DrawnHandsTime;

TDialGeometry DialGeometry(const RECT& client) {
    const short w = short(client.right);
    const short h = short(client.bottom);
    TDialGeometry g;
    g.cx = short(w / 2);
    g.cy = short(h / 2);
    g.c = short((std::min(w, h) - 8) / 2);
    return g;
}

// Angles are in radians from 3 o'clock; y grows downward, so -pi/2 is 12
// o'clock and angles grow clockwise. The products are cut toward zero, never
// rounded or floored: length * sin(2 pi) is a hair below zero and must give 0.
POINT HandEnd(short cx, short cy, int value, int k, short length) {
    constexpr double pi = std::numbers::pi;
    const double a = value * (pi / k) - pi / 2;
    POINT end;
    end.x = short(cx + int(std::trunc(length * std::cos(a))));
    end.y = short(cy + int(std::trunc(length * std::sin(a))));
    return end;
}

namespace {

void DrawHand(HDC dc, const TDialGeometry& g, HPEN pen, int value, int k, short length) {
    SelectObject(dc, pen);
    const POINT end = HandEnd(g.cx, g.cy, value, k, length);
    MoveTo(dc, g.cx, g.cy);
    LineTo(dc, end.x, end.y);
}

HBRUSH SolidBrush(COLORREF color) {
    LOGBRUSH lb;
    lb.lbStyle = BS_SOLID;
    lb.lbColor = color;
    return CreateBrushIndirect(&lb);
}

// The pen a hand is XORed with. On true-colour pixels a hand's own colour
// XORed onto the grey dial gives another grey, and the hand vanishes; with
// the dial's colour folded into the pen, the hand shows exactly its own
// colour over the dial, and the XOR combination over a mark or another hand.
// Drawing it twice at the same place still leaves the pixels as they were.
COLORREF HandInk(COLORREF hand) {
    return (hand ^ ClockColors.Face) & 0x00FFFFFF;
}

} // namespace

// The dial is composed off-screen and copied in one piece; the hands never
// enter that picture. They are XORed straight onto the window, so drawing a
// hand a second time at the same place takes it away again, and a tick only
// has to redraw the hands that moved.
void TTickwell::PaintAnalogFace(HDC dc, TPaintMode mode) {
    RECT r;
    GetClientRect(HWindow, &r);
    const short w = short(r.right);
    const short h = short(r.bottom);
    const TDialGeometry g = DialGeometry(r);
    const short cx = g.cx, cy = g.cy, c = g.c;
    const bool tick = mode == TPaintMode::Tick;
    const bool seconds = ClockSettings.ShowSeconds != 0;

    HPEN markPen = CreatePen(PS_SOLID, 1, ClockColors.HourMark);
    HPEN hourPen = CreatePen(PS_SOLID, 2, HandInk(ClockColors.HourHand));
    HPEN minutePen = CreatePen(PS_SOLID, 2, HandInk(ClockColors.MinuteHand));
    HPEN secondPen = CreatePen(PS_SOLID, 2, HandInk(ClockColors.SecondHand));
    HBRUSH backBrush = SolidBrush(ClockColors.Background);
    HBRUSH faceBrush = SolidBrush(ClockColors.Face);
    HBRUSH hilightBrush = SolidBrush(ClockColors.FaceHilight);
    HBRUSH shadowBrush = SolidBrush(ClockColors.FaceShadow);
    HBRUSH markBrush = SolidBrush(ClockColors.HourMark);
    HGDIOBJ nullPen = GetStockObject(NULL_PEN);

    HGDIOBJ oldBrush = SelectObject(dc, backBrush);
    HGDIOBJ oldPen = SelectObject(dc, nullPen);

    const ClockTime& was = DrawnHandsTime;
    const ClockTime& now = CurrentTime;

    if (tick) {
        const int oldRop = SetROP2(dc, R2_XORPEN);
        if (was.Hour != now.Hour)
            DrawHand(dc, g, hourPen, was.Hour, 6, g.HourLength());
        if (was.Minute != now.Minute)
            DrawHand(dc, g, minutePen, was.Minute, 30, g.HandLength());
        if (was.Second != now.Second && seconds)
            DrawHand(dc, g, secondPen, was.Second, 30, g.HandLength());
        SetROP2(dc, oldRop);
    } else {
        // The null pen leaves the last column and row unfilled; the frame
        // covers them.
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
        DrawBevel(dc, short(r.left), short(r.top), w, h, ClockColors.Hilight, ClockColors.Shadow);

        HDC mem = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, r.right, r.bottom);
        HGDIOBJ memBitmap = SelectObject(mem, bitmap);
        HGDIOBJ memBrush = SelectObject(mem, backBrush);
        HGDIOBJ memPen = SelectObject(mem, nullPen);

        Rectangle(mem, r.left, r.top, r.right, r.bottom);
        DrawBevel(mem, short(r.left), short(r.top), w, h, ClockColors.Hilight, ClockColors.Shadow);

        if (ClockSettings.ThreeD) {
            SelectObject(mem, hilightBrush);
            SelectObject(mem, nullPen);
            Ellipse(mem, short(cx - c - 1), short(cy - c - 1), short(cx + c - 1),
                    short(cy + c - 1));
            SelectObject(mem, shadowBrush);
            Ellipse(mem, short(cx - c + 1), short(cy - c + 1), short(cx + c + 1),
                    short(cy + c + 1));
        }
        // Drawn last, the dial leaves only a crescent of each 3D disc.
        SelectObject(mem, faceBrush);
        SelectObject(mem, nullPen);
        Ellipse(mem, short(cx - c), short(cy - c), short(cx + c), short(cy + c));

        SelectObject(mem, markPen);
        SelectObject(mem, markBrush);
        Ellipse(mem, short(cx - c / 16), short(cy - c + c / 8), short(cx + c / 16),
                short(cy - c + c / 4));
        MoveTo(mem, short(cx - c + c / 8), cy);
        LineTo(mem, short(cx - c + c / 4), cy);
        MoveTo(mem, short(cx + c - c / 8), cy);
        LineTo(mem, short(cx + c - c / 4), cy);
        MoveTo(mem, cx, short(cy + c - c / 8));
        LineTo(mem, cx, short(cy + c - c / 4));

        if (ClockSettings.ThreeD)
            BitBlt(dc, short(cx - c - 1), short(cy - c - 1), short(2 * c + 2), short(2 * c + 2),
                   mem, short(cx - c - 1), short(cy - c - 1), SRCCOPY);
        else
            BitBlt(dc, short(cx - c), short(cy - c), short(2 * c), short(2 * c), mem, short(cx - c),
                   short(cy - c), SRCCOPY);

        SelectObject(mem, memBitmap);
        SelectObject(mem, memBrush);
        SelectObject(mem, memPen);
        DeleteObject(bitmap);
        DeleteDC(mem);
    }

    const int oldRop = SetROP2(dc, R2_XORPEN);
    if (!tick || was.Hour != now.Hour)
        DrawHand(dc, g, hourPen, now.Hour, 6, g.HourLength());
    if (!tick || was.Minute != now.Minute)
        DrawHand(dc, g, minutePen, now.Minute, 30, g.HandLength());
    if (seconds && (!tick || was.Second != now.Second))
        DrawHand(dc, g, secondPen, now.Second, 30, g.HandLength());
    SetROP2(dc, oldRop);

    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(markPen);
    DeleteObject(hourPen);
    DeleteObject(minutePen);
    DeleteObject(secondPen);
    DeleteObject(backBrush);
    DeleteObject(faceBrush);
    DeleteObject(hilightBrush);
    DeleteObject(shadowBrush);
    DeleteObject(markBrush);

    DrawnHandsTime = CurrentTime;
}

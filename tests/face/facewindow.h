// A clock window for face tests: the real TTickwell with its set-up cut
// down to the framework's own (no timer, no about box, no profile reads),
// sized to an exact client area, with pixels read back from its image.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "face/face.h"
#include "helpers/clocktimes.h"
#include "helpers/scratchdir.h"
#include "model/clocktime.h"
#include "model/settings.h"
#include "win/gdi/gdistats.h"
#include "win/kernel/timesource.h"
#include "win/user/testing.h"
#include "win/windows.h"
#include "window/tickwell.h"

namespace facetest {

class TFaceWindow : public TTickwell {
public:
    TFaceWindow() : TTickwell(nullptr, "Tikwel") {
        Attr.Style = WS_POPUP;
        Attr.X = 0;
        Attr.Y = 0;
    }
    void SetupWindow() override { TWindow::SetupWindow(); }
};

// A picture of a rectangle of a context, as COLORREFs.
struct TImage {
    int W = 0;
    int H = 0;
    std::vector<COLORREF> Px;
    COLORREF At(int x, int y) const { return Px[size_t(y) * W + x]; }
    bool operator==(const TImage&) const = default;
};

inline TImage ReadImage(HDC dc, int w, int h) {
    TImage img{w, h, std::vector<COLORREF>(size_t(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.Px[size_t(y) * w + x] = GetPixel(dc, x, y);
    return img;
}

// The face tests' times, to the second.
inline ClockTime At(int hour, int minute, int second) {
    return clocktest::TimeOf(hour, minute, second);
}

// h:mm:ss, 24-hour, for test names and messages.
inline std::string Hms(const ClockTime& t) {
    char text[12];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", t.Hour, t.Minute, t.Second);
    return text;
}

inline int Seconds(const ClockTime& t) {
    return t.Hour * 3600 + t.Minute * 60 + t.Second;
}
inline ClockTime FromSeconds(int s) {
    s %= 86400;
    return At(s / 3600, s / 60 % 60, s % 60);
}

// Colours that differ from each other in every channel's low bits, so that
// no XOR of two of them lands on a third by chance.
inline TClockColors DistinctColors() {
    TClockColors c;
    c.Numbers = RGB(0x20, 0x40, 0xE0);
    c.Background = RGB(0xC0, 0xC0, 0xC0);
    c.Hilight = RGB(0x10, 0xF0, 0x10);
    c.Shadow = RGB(0xF0, 0x10, 0x10);
    c.TextHilight = RGB(0xFF, 0xFF, 0x00);
    c.TextShadow = RGB(0x00, 0x00, 0x00);
    c.Face = RGB(0x80, 0x80, 0x80);
    c.HourMark = RGB(0x00, 0xFF, 0xFF);
    c.FaceHilight = RGB(0xFF, 0xFF, 0xFF);
    c.FaceShadow = RGB(0x40, 0x00, 0x40);
    c.MinuteHand = RGB(0x00, 0x00, 0xFF);
    c.HourHand = RGB(0xFF, 0x00, 0x00);
    c.SecondHand = RGB(0x00, 0xFF, 0x00);
    return c;
}

inline constexpr COLORREF Marker = RGB(0xFF, 0x00, 0xFF);

class FaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClockSettings = TClockSettings{};
        ClockSettings.FaceType = 2;
        ClockSettings.ShowSeconds = 1;
        ClockColors = DistinctColors();
        std::strcpy(TypeFace, "Helvetica");
        ResetNumbersFont();
        CurrentTime = ClockTime{};
        DrawnHandsTime = ClockTime{};
        IconTitleWindow = nullptr;
    }
    void TearDown() override {
        Window.reset();
        ResetNumbersFont();
        win::kernel::SetTimeSource({});
    }

    // A shown window whose client area is exactly w by h.
    HWND Open(int w, int h) {
        Window = std::make_unique<TFaceWindow>();
        Window->Attr.W = w;
        Window->Attr.H = h;
        if (!Window->Create())
            return nullptr;
        HWND hwnd = Window->HWindow;
        ShowWindow(hwnd, SW_SHOWNORMAL);
        Resize(w, h);
        return hwnd;
    }
    void Resize(int w, int h) {
        HWND hwnd = Window->HWindow;
        RECT outer, client;
        GetWindowRect(hwnd, &outer);
        GetClientRect(hwnd, &client);
        const int dw = (outer.right - outer.left) - client.right;
        const int dh = (outer.bottom - outer.top) - client.bottom;
        SetWindowPos(hwnd, nullptr, 0, 0, w + dw, h + dh, SWP_NOMOVE | SWP_NOZORDER);
        GetClientRect(hwnd, &client);
        ASSERT_EQ(client.right, w);
        ASSERT_EQ(client.bottom, h);
    }
    HWND Hwnd() const { return Window->HWindow; }

    // The rectangles this window pushed to the screen (or to its icon)
    // since the last call.
    std::vector<RECT> Pushed(bool icon = false) {
        std::vector<RECT> rects;
        for (const win::user::PushedRect& p : win::user::TakePushedRectsForTest())
            if (p.Hwnd == Hwnd() && p.Icon == icon)
                rects.push_back(p.Rect);
        return rects;
    }

    // Where the face is drawn: the client area, or the icon while minimized.
    HDC FaceDC() { return IsIconic(Hwnd()) ? GetWindowDC(Hwnd()) : GetDC(Hwnd()); }

    // The picture of the face.
    TImage Client() {
        RECT r;
        GetClientRect(Hwnd(), &r);
        HDC dc = FaceDC();
        TImage img = ReadImage(dc, r.right, r.bottom);
        ReleaseDC(Hwnd(), dc);
        return img;
    }
    void FillClient(COLORREF color) {
        RECT r;
        GetClientRect(Hwnd(), &r);
        HDC dc = FaceDC();
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        ReleaseDC(Hwnd(), dc);
    }

    // A full repaint at t, the way the window system asks for one.
    void PaintAt(const ClockTime& t) {
        CurrentTime = t;
        SendMessage(Hwnd(), WM_PAINT, 0, 0);
    }
    // The tick's incremental repaint, with what it would have decided.
    void TickTo(const ClockTime& t, short changedChars) {
        CurrentTime = t;
        Window->ChangedChars = changedChars;
        InvalidateRect(Hwnd(), nullptr, TRUE);
        SendMessage(Hwnd(), WM_CLOCKTICK, 0, 0);
    }
    // The real tick (WM_TIMER) with the time of day set to t.
    void TimerAt(const ClockTime& t) {
        const std::int64_t ms = std::int64_t(Seconds(t)) * 1000 + 500;
        win::kernel::SetTimeSource([ms] { return ms; });
        SendMessage(Hwnd(), WM_TIMER, 0, 0);
    }

    // A full paint at start, then `ticks` real ticks `step` seconds apart:
    // the picture they leave must be the one a full paint at the last time
    // draws.
    void ExpectTicksEqualAFullPaint(const ClockTime& start, int step, int ticks) {
        PaintAt(start);
        int now = Seconds(start);
        for (int i = 0; i < ticks; ++i) {
            now += step;
            TimerAt(FromSeconds(now));
        }
        ASSERT_EQ(Seconds(CurrentTime), now % 86400) << "the ticks did not all arrive";
        const TImage ticked = Client();
        PaintAt(FromSeconds(now));
        EXPECT_TRUE(Client() == ticked) << "the ticks left a picture other than a full paint's";
    }

    ScratchDirs Dirs;
    std::unique_ptr<TFaceWindow> Window;
};

} // namespace facetest

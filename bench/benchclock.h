// The real clock window, built without the message loop: TTickwell with its
// set-up cut down to the framework's own (no timer, no about box, no profile
// reads), on a private Windows directory, driven by a simulated time of day.
// What a tick costs is measured on it; what a tick pushes to the screen and
// what it really changes are read back from the layer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "face/face.h"
#include "model/clocktime.h"
#include "model/settings.h"
#include "win/kernel/timesource.h"
#include "win/user/testing.h"
#include "win/windows.h"
#include "window/tickwell.h"

namespace bench {

// Milliseconds of local time at h:m:s on a day well after the epoch.
constexpr std::int64_t At(int hour, int minute, int second) {
    return 20000LL * 86400000 + ((hour * 60 + minute) * 60 + second) * 1000LL + 500;
}

inline ClockTime TimeAt(std::int64_t ms) {
    const std::int64_t day = ms % 86400000;
    ClockTime t;
    t.Hour = BYTE(day / 3600000);
    t.Minute = BYTE(day / 60000 % 60);
    t.Second = BYTE(day / 1000 % 60);
    t.Hundredths = BYTE(day / 10 % 100);
    return t;
}

class TBenchWindow : public TTickwell {
public:
    TBenchWindow() : TTickwell(nullptr, "Tikwel") {
        Attr.Style = WS_POPUP;
        Attr.X = 0;
        Attr.Y = 0;
    }
    void SetupWindow() override { TWindow::SetupWindow(); }
};

// A picture of the client area.
struct TPicture {
    int W = 0, H = 0;
    std::vector<COLORREF> Px;
};

// What one paint sent to the screen against what it changed there.
struct TPushFigures {
    long Pushes = 0;        // rectangles handed to the toolkit
    long PixelsPushed = 0;  // their total area
    long PixelsChanged = 0; // pixels of the retained image that differ
    long ChangedBox = 0;    // area of the smallest rectangle around those
    // A push of the changed pixels alone, as rectangles of whole rows: rows
    // merge into one band while it stays under 1.5 times their changes.
    long Bands = 0;
    long BandPixels = 0;
};

// Row by row, the span of the changed pixels and how many changed.
struct TRowChange {
    int Left = 0, Right = 0, Count = 0;
};

inline void CoverWithBands(const std::vector<TRowChange>& rows, TPushFigures& f) {
    int top = -1, left = 0, right = 0;
    long changed = 0;
    auto close = [&](int bottom) {
        if (top < 0)
            return;
        ++f.Bands;
        f.BandPixels += long(right - left) * (bottom - top);
        top = -1;
    };
    for (int y = 0; y < int(rows.size()); ++y) {
        const TRowChange& r = rows[size_t(y)];
        if (!r.Count) {
            close(y);
            continue;
        }
        if (top >= 0) {
            const int l = std::min(left, r.Left), rt = std::max(right, r.Right);
            if (long(rt - l) * (y + 1 - top) * 2 <= (changed + r.Count) * 3) {
                left = l;
                right = rt;
                changed += r.Count;
                continue;
            }
            close(y);
        }
        top = y;
        left = r.Left;
        right = r.Right;
        changed = r.Count;
    }
    close(int(rows.size()));
}

class TBenchClock {
public:
    // face: 1 analog, 2 digital.
    TBenchClock(int face, bool seconds, int w, int h) {
        char pattern[] = "/tmp/tickwell-bench-XXXXXX";
        if (mkdtemp(pattern))
            Dir = pattern;
        setenv("TICKWELL_WINDIR", (Dir / "windows").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (Dir / "config").c_str(), 1);

        ClockSettings = TClockSettings{};
        ClockSettings.FaceType = BYTE(face);
        ClockSettings.ShowSeconds = seconds ? 1 : 0;
        ClockSettings.ThreeD = 1; // as a clock without a settings file has it
        ClockColors = DefaultClockColors;
        std::strcpy(TypeFace, "Helvetica");
        ResetNumbersFont();
        CurrentTime = ClockTime{};
        DrawnHandsTime = ClockTime{};
        IconTitleWindow = nullptr;
        win::kernel::SetTimeSource([this] { return Now; });

        Window = new TBenchWindow;
        Window->Attr.W = w;
        Window->Attr.H = h;
        if (!Window->Create())
            return;
        ShowWindow(Window->HWindow, SW_SHOWNORMAL);
        RECT outer, client;
        GetWindowRect(Window->HWindow, &outer);
        GetClientRect(Window->HWindow, &client);
        SetWindowPos(Window->HWindow, nullptr, 0, 0, w + (outer.right - outer.left) - client.right,
                     h + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER);
        win::user::PumpMessagesForTest();
    }
    ~TBenchClock() {
        if (Window && Window->HWindow)
            DestroyWindow(Window->HWindow);
        delete Window;
        ResetNumbersFont();
        win::user::PumpMessagesForTest();
        win::kernel::SetTimeSource({});
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
    TBenchClock(const TBenchClock&) = delete;
    TBenchClock& operator=(const TBenchClock&) = delete;

    bool Ok() const { return Window && Window->HWindow; }
    HWND Hwnd() const { return Window->HWindow; }

    // The whole face at `ms`, as the window system asks for it, with the
    // hands and the text of that time on the screen afterwards.
    void PaintAt(std::int64_t ms) {
        Now = ms;
        CurrentTime = TimeAt(ms);
        SendMessage(Hwnd(), WM_PAINT, 0, 0);
    }
    // The screen as a paint at `from` left it, and the clock's own memory of
    // it, without painting: what a loop of the same tick needs between runs.
    void Rewind(std::int64_t from) {
        CurrentTime = TimeAt(from);
        DrawnHandsTime = CurrentTime;
    }
    // The real tick: WM_TIMER with the time of day at `ms`.
    void TimerAt(std::int64_t ms) {
        Now = ms;
        SendMessage(Hwnd(), WM_TIMER, 0, 0);
    }

    TPicture Picture() {
        RECT r;
        GetClientRect(Hwnd(), &r);
        TPicture p{r.right, r.bottom, {}};
        p.Px.reserve(size_t(p.W) * p.H);
        HDC dc = GetDC(Hwnd());
        for (int y = 0; y < p.H; ++y)
            for (int x = 0; x < p.W; ++x)
                p.Px.push_back(GetPixel(dc, x, y));
        ReleaseDC(Hwnd(), dc);
        return p;
    }

    // Runs `paint` once from a settled screen and counts what it pushed and
    // what it changed.
    template <class F> TPushFigures Measure(F&& paint) {
        win::user::PumpMessagesForTest();
        const TPicture before = Picture();
        // Recorded for the measurement only: the timed loops push as the
        // clock does, with no record.
        win::user::RecordPushesForTest(true);
        paint();
        TPushFigures f;
        const std::vector<win::user::PushedRect> pushed = win::user::TakePushedRectsForTest();
        win::user::RecordPushesForTest(false);
        for (const win::user::PushedRect& p : pushed) {
            if (p.Hwnd != Hwnd() || p.Icon)
                continue;
            ++f.Pushes;
            f.PixelsPushed += long(p.Rect.right - p.Rect.left) * (p.Rect.bottom - p.Rect.top);
        }
        const TPicture after = Picture();
        int left = after.W, top = after.H, right = 0, bottom = 0;
        std::vector<TRowChange> rows(size_t(after.H));
        for (int y = 0; y < after.H; ++y)
            for (int x = 0; x < after.W; ++x)
                if (before.Px[size_t(y) * after.W + x] != after.Px[size_t(y) * after.W + x]) {
                    ++f.PixelsChanged;
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                    TRowChange& row = rows[size_t(y)];
                    if (!row.Count++)
                        row.Left = x;
                    row.Right = x + 1;
                }
        if (f.PixelsChanged)
            f.ChangedBox = long(right - left) * (bottom - top);
        CoverWithBands(rows, f);
        return f;
    }

    std::int64_t Now = At(10, 15, 30);

private:
    std::filesystem::path Dir;
    TBenchWindow* Window = nullptr;
};

} // namespace bench

// A window class whose procedure records what it is sent, for the USER tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "win/user/testing.h"
#include "win/windows.h"

// EXPECT_EQ on rectangles needs this to compare; the operator below makes a failure print the four
// edges.
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
    return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace usertest {

struct Seen {
    HWND Hwnd;
    UINT Message;
    WPARAM WParam;
    LPARAM LParam;
};

// Everything the recording class's windows were sent, in order.
inline std::vector<Seen>& Log() {
    // A static inside an inline function is one object for all the test files linked together. It
    // lasts from test to test, so SetUp has to clear it.
    static std::vector<Seen> log;
    return log;
}

// A per-test answer to a message: return true when handled (with *result).
using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)>;
inline Handler& OnMessage() {
    static Handler handler;
    return handler;
}

inline LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Logged before it is handled, so a message sent from inside another one's handling stands
    // after it: WM_PAINT, then WM_ERASEBKGND.
    Log().push_back({hwnd, message, wParam, lParam});
    LRESULT result = 0;
    if (OnMessage() && OnMessage()(hwnd, message, wParam, lParam, &result))
        return result;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// An empty only lets every message through. The order is that of arrival and repeats are kept, so
// comparing with a list also checks how often each came.
inline std::vector<UINT> MessagesTo(HWND hwnd, const std::vector<UINT>& only = {}) {
    std::vector<UINT> out;
    for (const Seen& s : Log())
        if (s.Hwnd == hwnd && (only.empty() || std::find(only.begin(), only.end(), s.Message) != only.end()))
            out.push_back(s.Message);
    return out;
}

inline int Count(HWND hwnd, UINT message) {
    int n = 0;
    for (const Seen& s : Log())
        n += s.Hwnd == hwnd && s.Message == message;
    return n;
}

// A tag for telling the tests' windows from others; it fits in 16 bits, so GetWindowWord returns
// it whole.
inline HINSTANCE TestInstance() { return reinterpret_cast<HINSTANCE>(std::uintptr_t{0x2345}); }

class UserTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        OnMessage() = nullptr;
        win::user::ResetQueueForTest();
        win::user::TakePushedRectsForTest();
        // Boxes an earlier test showed are no business of this one.
        win::user::AutoAnswerMessageBoxesForTest(false);
        win::user::TakeMessageBoxesForTest();
        Register("Recorder", CS_HREDRAW | CS_VREDRAW);
        Register("RecorderDbl", CS_DBLCLKS);
        Register("RecorderPlain", 0);
    }
    void TearDown() override {
        // Tests may have destroyed some windows themselves, and a parent takes its children with
        // it, hence the check first.
        for (HWND hwnd : Created)
            if (IsWindow(hwnd))
                DestroyWindow(hwnd);
        OnMessage() = nullptr;
        win::user::PumpMessagesForTest();
    }

    void Register(const char* name, UINT style) {
        WNDCLASS wc;
        wc.style = style;
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = TestInstance();
        // A class background may be a system colour's index plus one, which keeps index 0 apart
        // from no brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_WINDOW + 1));
        wc.lpszClassName = name;
        RegisterClass(&wc);
    }

    HWND Make(DWORD style, int x = 10, int y = 20, int w = 100, int h = 80, const char* cls = "Recorder",
              HWND parent = nullptr, int id = 0) {
        // For a child window the menu argument carries the control's id instead.
        HWND hwnd = CreateWindow(cls, "Test", style, x, y, w, h, parent,
                                 reinterpret_cast<HMENU>(std::intptr_t(id)), TestInstance(), nullptr);
        if (hwnd)
            Created.push_back(hwnd);
        return hwnd;
    }

    std::vector<HWND> Created;
};


} // namespace usertest

// Native windows that are records and nothing more: nothing is shown, no
// window manager frames them, and what a real toolkit would report back
// (geometry, activation, focus) reaches USER from the loop, later.
#include "win/toolkit/nativewindow.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <thread>

#include "win/null/null.h"
#include "win/rect.h"
#include "win/toolkit/nativeevents.h"
#include "win/toolkit/nativetesting.h"

namespace win::toolkit {

namespace {

std::map<HWND, NativeWindow*>& Windows() {
    static auto* windows = new std::map<HWND, NativeWindow*>;
    return *windows;
}

std::vector<std::function<void()>>& Deferred() {
    static auto* deferred = new std::vector<std::function<void()>>;
    return *deferred;
}

long& Made() {
    static long made = 0;
    return made;
}

// The desktop when no test says otherwise: one monitor, nothing on it.
constexpr RECT Screen{0, 0, 1024, 768};

user::NativeStateChange StateChangeOf(NativeState state) {
    return state == NativeState::Minimized   ? user::NativeStateChange::Minimized
           : state == NativeState::Maximized ? user::NativeStateChange::Maximized
                                             : user::NativeStateChange::Normal;
}

// Tells USER where the window is once the loop runs, as it is then: a
// report never names a place the window has left since.
void ReportGeometry(HWND hwnd) {
    Defer([hwnd] {
        NativeWindow* native = NativeOf(hwnd);
        if (!native)
            return;
        const RECT& g = native->Geometry;
        user::NativeGeometryChanged(hwnd, g.left, g.top, g.right - g.left, g.bottom - g.top,
                                    NativeFrameMargins(native), StateChangeOf(native->State));
    });
}

bool TopLevel(const NativeWindow* native) { return native && !native->Parent; }

} // namespace

NativeWindow* NativeOf(HWND hwnd) {
    auto it = Windows().find(hwnd);
    return it == Windows().end() ? nullptr : it->second;
}

std::vector<NativeWindow*> AllNatives() {
    std::vector<NativeWindow*> all;
    for (auto& [hwnd, native] : Windows())
        all.push_back(native);
    std::sort(all.begin(), all.end(),
              [](const NativeWindow* a, const NativeWindow* b) { return a->Order < b->Order; });
    return all;
}

void Defer(std::function<void()> news) { Deferred().push_back(std::move(news)); }

void RunDeferred() {
    // News that makes more news runs in the same call; a bound keeps a
    // fault that defers forever from hanging the loop.
    for (int round = 0; round < 64 && !Deferred().empty(); ++round) {
        std::vector<std::function<void()>> now;
        now.swap(Deferred());
        for (auto& news : now)
            news();
    }
}

std::optional<RECT>& TestMargins() {
    static std::optional<RECT> margins;
    return margins;
}

std::optional<std::vector<NativeMonitor>>& TestMonitors() {
    static std::optional<std::vector<NativeMonitor>> monitors;
    return monitors;
}

std::optional<NativeState>& TestServerState() {
    static std::optional<NativeState> state;
    return state;
}

NativeWindow* CreateNativeWindow(HWND hwnd, NativeWindow* parent, NativeWindow* owner, bool dialog,
                                 bool decorated) {
    auto* native = new NativeWindow;
    native->Hwnd = hwnd;
    native->Parent = parent;
    native->Owner = parent ? nullptr : owner;
    native->Dialog = dialog && !parent;
    native->Decorated = decorated && !parent;
    Windows()[hwnd] = native;
    native->Order = ++Made();
    return native;
}

NativeWindow* CreateNativeControl(HWND hwnd, NativeWindow* parent, const NativeFactory* factory,
                                  const char* text, DWORD style, int id, int x, int y, int width,
                                  int height, void* param) {
    if (!factory)
        return nullptr;
    auto* native = new NativeWindow;
    native->Hwnd = hwnd;
    native->Parent = parent;
    native->Factory = factory;
    native->Style = style;
    native->Title = text ? text : "";
    native->Geometry = RECT{x, y, x + width, y + height};
    native->Enabled = !(style & WS_DISABLED);
    native->Visible = (style & WS_VISIBLE) != 0;
    native->Default = factory == ButtonWidgets() && (style & 0x0F) == BS_DEFPUSHBUTTON;
    Windows()[hwnd] = native;
    native->Order = ++Made();
    return native;
}

void DestroyNativeWindow(NativeWindow* native) {
    if (!native)
        return;
    Windows().erase(native->Hwnd);
    for (auto& [hwnd, other] : Windows()) {
        if (other->Parent == native)
            other->Parent = nullptr;
        if (other->Owner == native)
            other->Owner = nullptr;
    }
    delete native;
}

void SetNativeGeometry(NativeWindow* native, int x, int y, int width, int height) {
    if (!native)
        return;
    const RECT now{x, y, x + std::max(width, 1), y + std::max(height, 1)};
    if (EqualRect(now, native->Geometry))
        return;
    native->Geometry = now;
    ReportGeometry(native->Hwnd);
}

RECT NativeFrameMargins(const NativeWindow* native) {
    if (!TopLevel(native) || !native->Decorated || !TestMargins())
        return RECT{};
    return *TestMargins();
}

// There is no server to ask.
bool QueryNativeGeometry(const NativeWindow*, int&, int&, int&, int&, RECT&) { return false; }

bool QueryNativeState(const NativeWindow* native, NativeState& state) {
    if (!TopLevel(native) || !TestServerState())
        return false;
    state = *TestServerState();
    return true;
}

RECT KnownDecorationMargins(bool) { return TestMargins() ? *TestMargins() : RECT{}; }

void SetNativeVisible(NativeWindow* native, bool visible, bool activate) {
    if (!native)
        return;
    const bool shown = visible && !native->Visible;
    native->Visible = visible;
    if (shown && native->Decorated)
        ReportGeometry(native->Hwnd);
    if (visible && activate && TopLevel(native)) {
        HWND hwnd = native->Hwnd;
        Defer([hwnd] {
            if (NativeOf(hwnd))
                user::NativeActivated(hwnd);
        });
    }
}

void SetNativeEnabled(NativeWindow* native, bool enabled) {
    if (native)
        native->Enabled = enabled;
}

void SetNativeText(NativeWindow* native, const char* text) {
    if (TopLevel(native))
        native->Title = text ? text : "";
}

void SetNativeFrame(NativeWindow* native, bool decorated, bool resizable, bool topMost) {
    if (!TopLevel(native))
        return;
    const bool changed = native->Decorated != decorated;
    native->Decorated = decorated;
    native->Resizable = resizable;
    native->TopMost = topMost;
    if (changed)
        ReportGeometry(native->Hwnd);
}

void SetNativeMinimumSize(NativeWindow* native, int width, int height) {
    if (!TopLevel(native) || (!native->Resizable && native->Decorated))
        return;
    native->MinWidth = std::max(width, 0);
    native->MinHeight = std::max(height, 0);
}

void SetNativeState(NativeWindow* native, NativeState state) {
    if (!TopLevel(native) || native->State == state)
        return;
    native->State = state;
    HWND hwnd = native->Hwnd;
    Defer([hwnd, state] {
        if (NativeOf(hwnd))
            user::NativeStateChanged(hwnd, StateChangeOf(state));
    });
}

void RaiseNative(NativeWindow* native, bool activate) {
    if (activate && TopLevel(native) && native->Visible) {
        HWND hwnd = native->Hwnd;
        Defer([hwnd] {
            if (NativeOf(hwnd))
                user::NativeActivated(hwnd);
        });
    }
}

void FocusNative(NativeWindow* native) {
    if (!native)
        return;
    HWND hwnd = native->Hwnd;
    if (native->Factory) {
        if (user::NativeControlFocused(hwnd))
            Defer([hwnd] {
                if (NativeOf(hwnd))
                    user::NativeFocused(hwnd);
            });
        return;
    }
    Defer([hwnd] {
        if (NativeOf(hwnd))
            user::NativeFocused(hwnd);
    });
}

// Nothing is on a screen: a push goes nowhere.
void PushNativeRect(NativeWindow*, const RECT&) {}
void PushNativeRects(NativeWindow*, const std::vector<RECT>&) {}

void SetNativeIcon(NativeWindow* native, const std::uint32_t* pixels, int width, int height, bool) {
    if (native)
        native->HasIcon = pixels && width > 0 && height > 0;
}

namespace {

struct Pointer {
    bool LeftDown = false;
    HWND Moving = nullptr; // the window RunManualMove moves
    POINT Grab{};          // where the pointer holds it, native coordinates
};

Pointer& ThePointer() {
    static Pointer pointer;
    return pointer;
}

} // namespace

void DeliverMouse(HWND hwnd, UINT message, int x, int y, WPARAM keys, long long time) {
    Pointer& p = ThePointer();
    if (message == WM_LBUTTONDOWN)
        p.LeftDown = true;
    if (message == WM_LBUTTONUP)
        p.LeftDown = false;
    NativeWindow* native = NativeOf(hwnd);
    if (!native)
        return;
    if (p.Moving == hwnd) {
        if (message == WM_MOUSEMOVE) {
            const RECT& g = native->Geometry;
            SetNativeGeometry(native, g.left + x - p.Grab.x, g.top + y - p.Grab.y,
                              g.right - g.left, g.bottom - g.top);
        } else if (message == WM_LBUTTONUP) {
            p.Moving = nullptr;
        }
        return;
    }
    user::NativeMouse(hwnd, message, x, y, keys, time);
}

// No window manager to move or size a window.
bool MoveButtonDown() { return ThePointer().LeftDown; }
bool StartNativeSystemMove(NativeWindow*) { return false; }
bool StartNativeSystemResize(NativeWindow*) { return false; }
bool StartNativeKeyboardMove(NativeWindow*) { return false; }
bool StartNativeKeyboardSize(NativeWindow*) { return false; }
// No key can come to move the window by: the move is over at once.
void RunNativeKeyboardMoveSize(NativeWindow*, bool, void (*pump)()) {
    if (pump)
        pump();
}
// The pointer's input moves the window until the button goes up. Only
// what is queued already can come (nothing outside the process speaks to
// the null toolkit): with the queue empty, the move is over.
void RunManualMove(NativeWindow* native, POINT grab, void (*pump)()) {
    if (!native)
        return;
    const HWND hwnd = native->Hwnd;
    ThePointer().Moving = hwnd;
    ThePointer().Grab = grab;
    while (ThePointer().Moving == hwnd && NativeOf(hwnd) && !Deferred().empty())
        pump();
    ThePointer().Moving = nullptr;
    pump(); // the last position, told to USER
}

std::vector<NativeMonitor> Monitors() {
    if (TestMonitors() && !TestMonitors()->empty())
        return *TestMonitors();
    return {NativeMonitor{Screen, Screen}};
}

RECT VirtualDesktop() {
    RECT all{};
    for (const NativeMonitor& m : Monitors())
        all = UnionRect(all, m.Rect);
    return all;
}

POINT CursorPosition() { return POINT{0, 0}; }
int DoubleClickTime() { return 400; }
int DoubleClickDistance() { return 4; }

void ProcessNativeEvents() { RunDeferred(); }

// Nothing comes from outside: the wait is a sleep, cut short by news the
// toolkit has queued itself. With no timer to wait for, a short nap, so
// that a loop with nothing to do does not spin.
void WaitNativeEvents(int ms) {
    if (!Deferred().empty() || ms == 0) {
        RunDeferred();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(ms > 0 ? ms : 10));
    RunDeferred();
}

} // namespace win::toolkit

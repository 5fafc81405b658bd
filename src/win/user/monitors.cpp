// Monitors: which one holds a window. A handle is the monitor's place in
// the list, primary first, plus one; a list that changed makes an old
// handle name another monitor or none, as a monitor unplugged would.
#include "win/user/windowops.h"

#include "win/rect.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace win::user {
namespace {

HMONITOR HandleOf(std::size_t index) { return reinterpret_cast<HMONITOR>(std::uintptr_t(index + 1)); }

long long Overlap(const RECT& a, const RECT& b) {
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// How far apart two rectangles are (0 when they touch or overlap),
// squared.
long long Distance2(const RECT& a, const RECT& b) {
    const long long dx = std::max<long long>({0, b.left - a.right, a.left - b.right});
    const long long dy = std::max<long long>({0, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

HMONITOR Choose(const RECT& rect, DWORD flags) {
    const std::vector<win::toolkit::NativeMonitor> monitors = win::toolkit::Monitors();
    std::size_t best = 0;
    long long most = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (long long o = Overlap(rect, monitors[i].Rect); o > most) {
            most = o;
            best = i;
        }
    if (most > 0)
        return HandleOf(best);
    // An empty rectangle (a point) inside a monitor is on it.
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const RECT& m = monitors[i].Rect;
        if (rect.left >= m.left && rect.left < m.right && rect.top >= m.top && rect.top < m.bottom &&
            rect.right <= m.right && rect.bottom <= m.bottom)
            return HandleOf(i);
    }
    if (flags == MONITOR_DEFAULTTOPRIMARY)
        return HandleOf(0);
    if (flags != MONITOR_DEFAULTTONEAREST)
        return nullptr;
    long long nearest = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < monitors.size(); ++i)
        if (long long d = Distance2(rect, monitors[i].Rect); d < nearest) {
            nearest = d;
            best = i;
        }
    return HandleOf(best);
}

} // namespace

// As a window opens on a monitor that holds it, one that a monitor's going
// left mostly on none is put back on the nearest, where the program then
// learns it is (and saves it from). Maximized and minimized windows are
// the window manager's to place.
void NativeMonitorsChanged() {
    const std::vector<win::toolkit::NativeMonitor> monitors = win::toolkit::Monitors();
    for (HWND hwnd : AllWindows()) {
        WindowRecord* w = Find(hwnd);
        if (!w || w->IsChild() || w->Destroying || w->IsIconCaption || !(w->Style & WS_VISIBLE) ||
            w->Minimized() || w->Maximized())
            continue;
        RECT r;
        if (!GetWindowRect(hwnd, &r) || win::IsEmpty(r))
            continue;
        const long long area = (long long)(r.right - r.left) * (r.bottom - r.top);
        long long most = 0;
        for (const win::toolkit::NativeMonitor& m : monitors)
            most = std::max(most, Overlap(r, m.Rect));
        if (2 * most >= area)
            continue;
        MONITORINFO info;
        if (!GetMonitorInfo(Choose(r, MONITOR_DEFAULTTONEAREST), &info))
            continue;
        const RECT& m = info.rcMonitor;
        const int width = r.right - r.left, height = r.bottom - r.top;
        // Larger than the monitor: its top left corner on it.
        const int x = std::max<int>(m.left, std::min<int>(r.left, m.right - width));
        const int y = std::max<int>(m.top, std::min<int>(r.top, m.bottom - height));
        SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace win::user

using namespace win::user;

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
    if (!rect)
        return nullptr;
    return Choose(*rect, flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    RECT r;
    // No window (a null handle among them) is a question with an answer
    // here, not a mistake to warn of.
    if (!Find(hwnd) || !GetWindowRect(hwnd, &r))
        return flags == MONITOR_DEFAULTTONULL ? nullptr : HandleOf(0);
    // A minimized window is where it will be restored.
    if (WindowRecord* w = Find(hwnd); w && w->Minimized())
        r = w->NormalOuter;
    return Choose(r, flags);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
    return Choose(RECT{point.x, point.y, point.x, point.y}, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
    const auto index = reinterpret_cast<std::uintptr_t>(monitor);
    const std::vector<win::toolkit::NativeMonitor> monitors = win::toolkit::Monitors();
    if (!info || index == 0 || index > monitors.size())
        return FALSE;
    info->rcMonitor = monitors[index - 1].Rect;
    info->rcWork = monitors[index - 1].Work;
    info->dwFlags = index == 1 ? MONITORINFOF_PRIMARY : 0;
    return TRUE;
}

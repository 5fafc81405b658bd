// The null toolkit's half of the test hooks, in the tests' library only:
// input delivered as a toolkit would deliver it, the stand-ins for the
// desktop's answers, and what the screen would show (nothing).
#include <algorithm>
#include <cctype>
#include <chrono>

#include "win/gdi/surface.h"
#include "win/null/null.h"
#include "win/toolkit/accessible.h"
#include "win/toolkit/hidpi.h"
#include "win/toolkit/nativeevents.h"
#include "win/toolkit/nativetesting.h"
#include "win/toolkit/popuptesting.h"

namespace win::toolkit {

namespace {

UINT MessageOf(NativeMouse action, bool right) {
    switch (action) {
    case NativeMouse::Press: return right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    case NativeMouse::Release: return right ? WM_RBUTTONUP : WM_LBUTTONUP;
    default: return WM_MOUSEMOVE;
    }
}

void QueueMouse(HWND hwnd, NativeMouse action, int x, int y, bool right, WPARAM keys,
                long long time) {
    const UINT message = MessageOf(action, right);
    Defer([=] { win::toolkit::DeliverMouse(hwnd, message, x, y, keys, time); });
}

// Windows' virtual key of a key code the tests send. The codes are the
// ones the tests' hooks take of any toolkit: letters, digits and Space as
// their characters, the other keys numbered from 0x01000000.
UINT VirtualKeyOf(int key) {
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9') || key == ' ')
        return UINT(key);
    if (key >= 0x01000030 && key <= 0x0100003B) // F1 to F12
        return UINT(0x70 + (key - 0x01000030));
    switch (key) {
    case 0x01000000: return 0x1B; // Escape
    case 0x01000001:              // Tab
    case 0x01000002: return 0x09; // Backtab
    case 0x01000003: return 0x08; // Backspace
    case 0x01000004:              // Return
    case 0x01000005: return 0x0D; // Enter
    case 0x01000006: return 0x2D; // Insert
    case 0x01000007: return 0x2E; // Delete
    case 0x01000010: return 0x24; // Home
    case 0x01000011: return 0x23; // End
    case 0x01000012: return 0x25; // Left
    case 0x01000013: return 0x26; // Up
    case 0x01000014: return 0x27; // Right
    case 0x01000015: return 0x28; // Down
    case 0x01000016: return 0x21; // PageUp
    case 0x01000017: return 0x22; // PageDown
    case 0x01000020: return 0x10; // Shift
    case 0x01000021: return 0x11; // Control
    case 0x01000023: return 0x12; // Alt
    case 0x01000055: return 0x5D; // Menu
    default: return 0;
    }
}

} // namespace

void SendNativeMouseForTest(NativeWindow* native, NativeMouse action, int x, int y, bool right,
                            unsigned long time) {
    if (!native)
        return;
    const WPARAM keys = action == NativeMouse::Press ? (right ? 0x0002 : 0x0001) : 0;
    QueueMouse(native->Hwnd, action, x, y, right, keys, static_cast<long long>(time));
    RunDeferred();
}

// Left-button events, taken in by the loop as a real pointer's are.
void PostNativeMouseForTest(NativeWindow* native, NativeMouse action, int x, int y) {
    if (!native)
        return;
    const WPARAM keys = action == NativeMouse::Release ? 0 : 0x0001; // MK_LBUTTON
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    QueueMouse(native->Hwnd, action, x, y, false, keys, now);
}

void SendNativeKeyForTest(HWND hwnd, int key, const char* text, bool alt) {
    NativeWindow* native = NativeOf(hwnd);
    const UINT vk = VirtualKeyOf(key);
    if (!native || vk == 0)
        return;
    const auto ch = static_cast<unsigned char>(text && text[0] && !text[1] ? text[0] : 0);
    if (native->Factory) {
        // A control hands the keys a dialog manager answers to USER and
        // keeps the rest.
        const bool letter = std::isalnum(ch) != 0;
        user::NativeDialogKey(hwnd, vk, letter ? char(ch) : 0, letter, key == 0x01000002, alt,
                              false);
        RunDeferred();
        return;
    }
    Defer([=] {
        if (NativeOf(hwnd))
            user::NativeKey(hwnd, vk, ch, alt);
    });
    RunDeferred();
}

void CloseNativeForTest(NativeWindow* native) {
    if (!native)
        return;
    HWND hwnd = native->Hwnd;
    Defer([hwnd] {
        if (NativeOf(hwnd))
            user::NativeCloseRequested(hwnd);
    });
    RunDeferred();
}

void MinimizeNativeForTest(NativeWindow* native) {
    if (!native || native->Parent)
        return;
    SetNativeState(native, NativeState::Minimized);
    RunDeferred();
}

NativeWindowInfo NativeInfoOf(const NativeWindow* native) {
    NativeWindowInfo info;
    if (!native)
        return info;
    info.Exists = true;
    info.Visible = native->Visible && (!native->Parent || native->Parent->Visible);
    info.Enabled = native->Enabled;
    info.Geometry = native->Geometry;
    info.MinWidth = native->MinWidth;
    info.MinHeight = native->MinHeight;
    if (!native->Parent) {
        info.Frameless = !native->Decorated;
        info.StaysOnTop = native->TopMost;
        info.Minimized = native->State == NativeState::Minimized;
        info.HasIcon = native->HasIcon;
        info.Dialog = native->Dialog;
        info.TransientParent = native->Owner != nullptr;
        info.Title = native->Title;
    }
    return info;
}

ResolvedFont DescribeFont(int font) {
    const NullFont* made = NullFontOf(font);
    if (!made)
        return {};
    return ResolvedFont{NullFaceName, made->Size.Pixels, made->Weight, made->Italic};
}

// No chooser is ever open.
bool CancelColorDialog() { return false; }

// Nothing is drawn: no caption, no picture.
RECT NativeButtonCaptionForTest(HWND) { return RECT{}; }
std::vector<DWORD> NativeControlPictureForTest(HWND, int, int* height) {
    if (height)
        *height = 0;
    return {};
}

// The null toolkit says nothing it would need quieting for.
void QuietOffscreenNoticesForTest() {}

void SetMonitorsForTest(const std::vector<NativeMonitor>* monitors) {
    if (monitors)
        TestMonitors() = *monitors;
    else
        TestMonitors().reset();
}

void SetFrameMarginsForTest(const RECT* margins) {
    if (margins)
        TestMargins() = *margins;
    else
        TestMargins().reset();
}

void SetServerStateForTest(const NativeState* state) {
    if (state)
        TestServerState() = *state;
    else
        TestServerState().reset();
}

void SetDeviceScaleForTest(int scale) { TestScale() = std::clamp(scale, 0, gdi::MaxSurfaceScale); }

// There is no screen: nothing painted, nothing to grab.
PaintedImage PaintedImageForTest(HWND) { return {}; }
PaintedImage ScreenImageForTest(HWND) { return {}; }
double ScreenRatioForTest() { return 1; }

std::string AccessibleNameForTest(HWND hwnd) {
    NativeWindow* n = NativeOf(hwnd);
    if (!n)
        return {};
    return n->AccessibleName.empty() ? n->Title : n->AccessibleName;
}

std::string AccessibleDescriptionForTest(HWND hwnd) {
    NativeWindow* n = NativeOf(hwnd);
    return n ? n->AccessibleDescription : std::string();
}

std::string AccessibleListItemNameForTest(HWND list, int index) {
    NativeWindow* n = NativeOf(list);
    if (!n || index < 0 || index >= int(n->Items.size()))
        return {};
    return n->ItemNames[index].empty() ? n->Items[index] : n->ItemNames[index];
}

} // namespace win::toolkit

// "STATIC" texts and icons, and BWCC's "BorShade" boxes and lines: what
// their messages mean. The widgets are the toolkit's.
#include <cstdint>
#include <string>
#include <vector>

#include "win/toolkit/nativecontrols.h"
#include "win/user/controlclasses.h"
#include "win/user/controlprotocol.h"
#include "win/user/dialogtemplate.h"
#include "win/user/shadestyles.h"
#include "win/windows.h"

namespace win::user {

namespace {

using namespace win::ctl;

// SS_ICON is 3, a number and not a flag: testing it with & alone would also match SS_CENTER, which
// is 1.
bool IsIcon(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & 0x0F) == SS_ICON; }

// An icon control shows the icon resource its text names.
void ShowIcon(HWND hwnd, const char* name) {
    const win::IconImage* icon = name ? win::FindIconResource(name) : nullptr;
    // Clearing the image keeps an earlier icon from staying on show when the new name is null or
    // finds nothing usable.
    if (!icon || icon->Width <= 0 || icon->Height <= 0) {
        win::toolkit::SetNativeLabelImage(hwnd, nullptr, 0, 0);
        return;
    }
    // One 0xAARRGGBB value per pixel; the cast makes the multiplication run in size_t.
    std::vector<std::uint32_t> argb(std::size_t(icon->Width) * icon->Height);
    for (std::size_t i = 0; i < argb.size(); ++i) {
        // The mask and the indices may be shorter than the picture: a pixel past the mask is
        // opaque, one past the indices takes palette entry 0.
        const bool clear = i < icon->Transparent.size() && icon->Transparent[i];
        const std::uint8_t index = i < icon->Indices.size() ? icon->Indices[i] & 0x0F : 0;
        // A clear pixel is all zero; the others get full alpha, so a palette entry 0x00800000
        // becomes 0xFF800000.
        argb[i] = clear ? 0u : (0xFF000000u | icon->Palette[index]);
    }
    win::toolkit::SetNativeLabelImage(hwnd, argb.data(), icon->Width, icon->Height);
}

win::toolkit::NativeShade ShadeLook(DWORD style) {
    switch (style & 0x0F) {
    case BSS_HDIP:
        return win::toolkit::NativeShade::HorizontalDip;
    case BSS_VDIP:
        return win::toolkit::NativeShade::VerticalDip;
    case BSS_HBUMP:
        return win::toolkit::NativeShade::HorizontalBump;
    case BSS_VBUMP:
        return win::toolkit::NativeShade::VerticalBump;
    default:
        return win::toolkit::NativeShade::Group;
    }
}

} // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_CREATE:
        // The window text already holds the resource name at this point; a name over 255
        // characters is cut to fit the buffer.
        if (IsIcon(hwnd)) {
            char name[256] = {};
            GetWindowText(hwnd, name, int(sizeof name));
            ShowIcon(hwnd, name);
        }
        break;
    case WM_SETTEXT:
        if (IsIcon(hwnd)) {
            ShowIcon(hwnd, reinterpret_cast<const char*>(lParam));
            // Skips DefControlProc, which would put the resource name on the widget as its text.
            // DefWindowProc still stores it as the window text.
            return DefWindowProc(hwnd, message, wParam, lParam);
        }
        break;
    default:
        break;
    }
    return DefControlProc(hwnd, message, wParam, lParam);
}

// BWCC's shades: a recessed group box (with its title, if any), and dips
// (sunken) and bumps (raised) as horizontal or vertical lines.
LRESULT ShadeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_CREATE:
        // The look is taken from the style once, at creation.
        win::toolkit::SetNativeShade(hwnd,
                                     ShadeLook(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE))));
        break;
    case WM_SETTEXT:
        // Done here because this procedure ends in DefWindowProc, not DefControlProc, so nothing
        // else would update the widget's title.
        win::toolkit::SetNativeControlText(hwnd, reinterpret_cast<const char*>(lParam));
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace win::user

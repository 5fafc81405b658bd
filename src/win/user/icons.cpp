/*
 * Turns icon images into HICON handles and back, and paints them. LoadIcon picks the built-in
 * picture or a named resource, and HandleFor gives it a handle made of a tag plus its place in one
 * shared list. IconOf reverses that for DrawIconOn, which writes to a surface, and for
 * PushClassIcon, which hands pixels to the toolkit. The list only grows, so a handle keeps naming
 * the same image.
 */
#include "win/user/icons.h"

#include <vector>

#include "win/user/windowclass.h"
#include "win/user/windowops.h"

namespace win::user {
namespace {

constexpr std::uintptr_t IconTag = 0x1C000;

std::vector<const IconImage*>& Icons() {
    static auto* icons = new std::vector<const IconImage*>;
    return *icons;
}

// Loading the same image twice gives the same handle. The list keeps the pointer, not a copy, so
// the image must outlive its handle.
HICON HandleFor(const IconImage* image) {
    auto& icons = Icons();
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (icons[i] == image)
            return reinterpret_cast<HICON>(IconTag + i);
    icons.push_back(image);
    return reinterpret_cast<HICON>(IconTag + icons.size() - 1);
}

// A plain window: white with a dark frame and a blue title strip.
const IconImage* ApplicationIcon() {
    static IconImage* icon = [] {
        auto* i = new IconImage;
        i->Palette[0] = 0x000000;
        i->Palette[1] = 0xFFFFFF;
        i->Palette[2] = 0x000080;
        i->Indices.assign(32 * 32, 1);
        i->Transparent.assign(32 * 32, false);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                bool edge = x < 2 || y < 2 || x > 29 || y > 29;
                // The frame wins over the strip, so blue fills only rows 2 to 7, columns 2 to 29.
                i->Indices[y * 32 + x] = edge ? 0 : (y < 8 ? 2 : 1);
            }
        return i;
    }();
    return icon;
}

} // namespace

const IconImage* IconOf(HICON icon) {
    auto v = reinterpret_cast<std::uintptr_t>(icon);
    // With three icons listed, 0x1C002 gives index 2 and 0x1C003 is refused.
    if (v < IconTag || v >= IconTag + Icons().size())
        return nullptr;
    return Icons()[v - IconTag];
}

void DrawIconOn(gdi::Surface& surface, HICON icon, int x, int y) {
    const IconImage* image = IconOf(icon);
    if (!image)
        return;
    for (int row = 0; row < image->Height; ++row)
        for (int col = 0; col < image->Width; ++col) {
            std::size_t i = std::size_t(row) * image->Width + col;
            // Pixels without an index are skipped; those without a transparency entry count as
            // opaque.
            if (i >= image->Indices.size() || (i < image->Transparent.size() && image->Transparent[i]))
                continue;
            surface.SetPixel(x + col, y + row, image->Palette[image->Indices[i] & 15]);
        }
}

// The window's icon on the desktop while it is not minimized: its class icon.
void PushClassIcon(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || !w->Class)
        return;
    const IconImage* image = IconOf(w->Class->Info.hIcon);
    if (!image)
        return;
    // Starting from zero leaves transparent or missing pixels with zero alpha; the loop gives the
    // others full alpha.
    std::vector<std::uint32_t> argb(std::size_t(image->Width) * image->Height, 0);
    for (std::size_t i = 0; i < argb.size() && i < image->Indices.size(); ++i)
        if (!(i < image->Transparent.size() && image->Transparent[i]))
            argb[i] = 0xFF000000u | image->Palette[image->Indices[i] & 15];
    win::toolkit::SetNativeIcon(w->Native, argb.data(), image->Width, image->Height, true);
}

} // namespace win::user

using namespace win::user;

HICON LoadIcon(HINSTANCE, LPCSTR name) {
    // Tested first, because the check for integer names below would turn it away.
    if (name == IDI_APPLICATION)
        return HandleFor(ApplicationIcon());
    if (!name || IS_INTRESOURCE(name))
        return nullptr;
    const win::IconImage* image = win::FindIconResource(name);
    return image ? HandleFor(image) : nullptr;
}

HCURSOR LoadCursor(HINSTANCE, LPCSTR name) {
    // One cursor: the toolkit's arrow, which every window has anyway.
    return name == IDC_ARROW ? reinterpret_cast<HCURSOR>(std::uintptr_t(0x1D000)) : nullptr;
}

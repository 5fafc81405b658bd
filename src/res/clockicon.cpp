// The clock's icon "ClockIcon": a round white face with a dark rim, four
// blue hour marks, the hands at ten past ten and a red hub. One character a
// pixel: a hexadecimal index into the 16-colour VGA palette, '.' for
// transparent.
#include "win/user/dialogtemplate.h"

#include <cstring>

namespace win {

namespace {

constexpr int IconSize = 32;

// clang-format off
constexpr const char* ClockIconArt[IconSize] = {
    "..............0000..............",
    "..........000000000000..........",
    "........0000888888880000........",
    ".......00888FFF44FFF88800.......",
    ".....00088FFFFF44FFFFF88000.....",
    "....0088FFFFFFF44FFFFFFF8800....",
    "....088FFFFFFFF44FFFFFFFF880....",
    "...008FFFFFFFFFFFFFFFFFFFF800...",
    "..008FFFFFFFFFFFFFFFFFFFFFF800..",
    "..088FFFFFFFFFFFFFFFFFFFFFF880..",
    ".008FFFFFFFFFFFFFFFFFFFF00FF800.",
    ".008FFFFF0FFFFFFFFFFFFF00FFF800.",
    ".08FFFFFF000FFFFFFFFF00FFFFFF80.",
    ".08FFFFFFF0000FFFFF00FFFFFFFF80.",
    "008FFFFFFFFF00000FF00FFFFFFFF800",
    "0084444FFFFFFF0990FFFFFFF4444800",
    "0084444FFFFFFFF99FFFFFFFF4444800",
    "008FFFFFFFFFFFFFFFFFFFFFFFFFF800",
    ".08FFFFFFFFFFFFFFFFFFFFFFFFFF80.",
    ".08FFFFFFFFFFFFFFFFFFFFFFFFFF80.",
    ".008FFFFFFFFFFFFFFFFFFFFFFFF800.",
    ".008FFFFFFFFFFFFFFFFFFFFFFFF800.",
    "..088FFFFFFFFFFFFFFFFFFFFFF880..",
    "..008FFFFFFFFFFFFFFFFFFFFFF800..",
    "...008FFFFFFFFFFFFFFFFFFFF800...",
    "....088FFFFFFFF44FFFFFFFF880....",
    "....0088FFFFFFF44FFFFFFF8800....",
    ".....00088FFFFF44FFFFF88000.....",
    ".......00888FFF44FFF88800.......",
    "........0000888888880000........",
    "..........000000000000..........",
    "..............0000..............",
};
// clang-format on

// 0x00RRGGBB, in the VGA order: black, six dark colours, light grey, dark
// grey, six bright colours, white.
constexpr std::uint32_t VgaPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

int HexDigit(char c) {
    return c >= 'A' ? c - 'A' + 10 : c - '0';
}

IconImage MakeClockIcon() {
    IconImage icon;
    icon.Width = IconSize;
    icon.Height = IconSize;
    std::memcpy(icon.Palette, VgaPalette, sizeof VgaPalette);
    for (const char* row : ClockIconArt)
        for (int x = 0; x < IconSize; ++x) {
            const bool clear = row[x] == '.';
            icon.Indices.push_back(std::uint8_t(clear ? 0 : HexDigit(row[x])));
            icon.Transparent.push_back(clear);
        }
    return icon;
}

} // namespace

const IconImage* FindIconResource(const char* name) {
    static const IconImage clock = MakeClockIcon();
    if (name != nullptr && std::strcmp(name, "ClockIcon") == 0)
        return &clock;
    return nullptr;
}

} // namespace win

// The null toolkit's own state: what a native window is when nothing is
// shown, and the queue that hands the toolkit's news to USER later, as a
// real toolkit's event loop would.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win/toolkit/font.h"
#include "win/toolkit/nativecontrols.h"
#include "win/toolkit/nativewindow.h"

namespace win::toolkit {

struct NativeWindow {
    HWND Hwnd = nullptr;
    long Order = 0; // creation order, for a radio button's group
    NativeWindow* Parent = nullptr;
    NativeWindow* Owner = nullptr;
    bool Dialog = false;
    bool Decorated = false;
    bool Resizable = true;
    bool TopMost = false;
    bool Visible = false;
    bool Enabled = true;
    bool HasIcon = false;
    NativeState State = NativeState::Normal;
    RECT Geometry{};
    int MinWidth = 0, MinHeight = 0;
    std::string Title;
    std::string AccessibleName, AccessibleDescription;
    // A control's widget: what its factory made and the state it keeps.
    const NativeFactory* Factory = nullptr;
    DWORD Style = 0;
    bool Checked = false;
    bool Default = false;
    NativeShade Shade = NativeShade::Group;
    std::vector<std::string> Items;
    std::vector<std::string> ItemNames; // what a screen reader reads, "" for the text
    int Selection = -1;
};

// The window of an HWND that has a native one, null for none.
NativeWindow* NativeOf(HWND hwnd);
// Every native window, in the order they were made.
std::vector<NativeWindow*> AllNatives();

// Runs `news` at the next ProcessNativeEvents (or wait): USER hears of
// what the toolkit did once it is back in its loop, never inside the call
// that caused it.
void Defer(std::function<void()> news);
// Runs what was deferred, and what that defers in turn.
void RunDeferred();

// Mouse input reaching a window as the toolkit delivers it, from the
// loop: the left button is followed (for MoveButtonDown), and while the
// layer moves a window with the pointer (RunManualMove) the pointer's
// input moves it rather than reaching USER.
void DeliverMouse(HWND hwnd, UINT message, int x, int y, WPARAM keys, long long time);

// Where the tests stand in for the desktop (the tests' library sets them).
std::optional<RECT>& TestMargins();
std::optional<std::vector<NativeMonitor>>& TestMonitors();
int& TestScale();
std::optional<NativeState>& TestServerState();
bool& MessageBoxAutoAnswer();

// The one face: every font is it, at the size asked.
struct FaceSize {
    int Pixels = 16; // the em
    int Advance = 8; // every character's
    int Ascent = 16;
    int Descent = 4;
};
FaceSize FaceOf(int font);
constexpr const char* NullFaceName = "Null Fixed";
// A font as it was made; null when there is no such font.
struct NullFont {
    FaceSize Size;
    int Weight = FW_NORMAL;
    bool Italic = false;
};
const NullFont* NullFontOf(int font);
// A run's characters: where each starts in the run (bytes; UTF-8, or
// Latin-1 when the run is not valid UTF-8) and whether it has ink (a space
// or a control character has none).
struct FaceChar {
    int Offset = 0;
    bool Inked = false;
};
std::vector<FaceChar> CharactersOf(const char* text, int length);
// Every inked character's ink is the same block.
GlyphInk GlyphInkOf(const FaceSize& size, bool inked);

} // namespace win::toolkit

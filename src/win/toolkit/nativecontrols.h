// What USER asks of the toolkit for the dialog controls: the widget a
// window of a native class shows, made by the class's factory, and the few
// things the control procedures read and change on it. The procedures
// themselves (what BM_*, LB_* and WM_GETDLGCODE mean) live in USER.
// Qt-free: USER includes it.
//
// How such windows live with the rest of USER:
// - CreateWindow calls the factory first, then sends WM_NCCREATE and
//   WM_CREATE to the class's procedure, so the widget exists when the
//   procedure first hears of its window. X, Y are in the parent widget's
//   coordinates (the parent's one-pixel layer border, if any, already added).
// - Widgets that take the focus with Tab are chained in creation order.
// - Keys: a control hands the keys a dialog manager answers to USER
//   (NativeDialogKey in nativeevents.h); every other key stays with it.
// - DestroyWindow deletes the widget after WM_NCDESTROY.
#pragma once

#include <cstdint>
#include <string>

#include "win/types.h"

namespace win::toolkit {

struct NativeCreate {
    HWND Hwnd;
    const char* Text;
    DWORD Style;
    int Id;
    int X, Y, Width, Height;
    void* Param;
};

// What makes a class's widgets; opaque outside the toolkit.
struct NativeFactory;
// Push buttons, check boxes, radio buttons and group boxes, by BS_ style.
const NativeFactory* ButtonWidgets();
// A single-selection list.
const NativeFactory* ListWidgets();
// Texts (SS_LEFT, SS_CENTER, SS_LEFTNOWORDWRAP) and icons (SS_ICON).
const NativeFactory* LabelWidgets();
// A recessed box or line; SetNativeShade says which.
const NativeFactory* ShadeWidgets();

// --- any control
void EnableNativeControl(HWND control, bool enabled);
bool NativeControlEnabled(HWND control);
// A button's or a box's title, a text's label (with & mnemonics).
void SetNativeControlText(HWND control, const char* text);

// --- buttons; false and nothing done for a control that is none
bool NativeButtonCheckable(HWND button);
bool NativeButtonChecked(HWND button);
void SetNativeButtonChecked(HWND button, bool checked);
// A push button drawn as the default one, or not.
void SetNativeButtonDefault(HWND button, bool isDefault);
// A click as the user's, when the button is enabled.
void ClickNativeButton(HWND button);
// Whether (x, y), in the button's own coordinates, is on it.
bool NativeButtonContains(HWND button, int x, int y);

// --- lists. Only SelectNativeListItem(..., true) is the user's doing and
// tells USER (NativeSelectionChanged); the rest changes the list quietly.
// -1 for a window that is no list.
int NativeListCount(HWND list);
std::string NativeListText(HWND list, int index);
void InsertNativeListItem(HWND list, int index, const char* text);
void RemoveNativeListItem(HWND list, int index);
void ClearNativeList(HWND list);
// -1 for none.
int NativeListSelection(HWND list);
// An index out of range selects nothing.
void SelectNativeListItem(HWND list, int index, bool byUser);
// The entry at (x, y) in the list's own coordinates, -1 for none.
int NativeListItemAt(HWND list, int x, int y);
// The height of one entry in the list's font, as the list lays its
// entries out: every entry has it.
int NativeListRowHeight(HWND list);
// The height, at most `height` and at least one line, that shows whole
// entries only (the list's frame included).
int NativeListWholeLinesHeight(HWND list, int height);
// The widget's own size.
struct NativeSize {
    int Width = 0, Height = 0;
};
NativeSize NativeControlSize(HWND control);
// An entry's rectangle in the widget's coordinates; empty for none.
RECT NativeListItemRect(HWND list, int index);
// Text order as the desktop sorts it, without regard to case (UTF-8).
int CompareNativeText(const char* a, const char* b);
bool NativeTextStartsWith(const char* text, const char* prefix);

// --- texts and shades
// An icon label's picture, 0xAARRGGBB rows top to bottom, shown at the
// icon size of the desktop's controls.
void SetNativeLabelImage(HWND label, const std::uint32_t* argb, int width, int height);
enum class NativeShade { Group, HorizontalDip, VerticalDip, HorizontalBump, VerticalBump };
void SetNativeShade(HWND shade, NativeShade look);

} // namespace win::toolkit

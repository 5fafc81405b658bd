// The dialog controls as state alone: a button's check, a list's entries
// and selection, a label's text. Nothing draws them; the tests read the
// state back through USER's control procedures.
#include "win/toolkit/nativecontrols.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "win/null/null.h"
#include "win/toolkit/nativeevents.h"

namespace win::toolkit {

// A window points at one of the four constants below, and the code here tells kinds apart by
// comparing addresses, not the Kind text.
struct NativeFactory {
    const char* Kind;
};

namespace {

constexpr NativeFactory Buttons{"button"}, Lists{"list"}, Labels{"label"}, Shades{"shade"};

// A list's entries, one line of the face each, inside a frame.
constexpr int ListFrame = 2;

// The low four bits of the style hold the button's kind; flags such as WS_GROUP sit above them and
// must be masked off before comparing.
DWORD ButtonKind(const NativeWindow* n) { return n->Style & 0x0F; }

// A group box is made by the button factory too, but is refused here, so it can be neither
// clicked, checked nor hit.
NativeWindow* ButtonOf(HWND hwnd) {
    NativeWindow* n = NativeOf(hwnd);
    return n && n->Factory == &Buttons && ButtonKind(n) != BS_GROUPBOX ? n : nullptr;
}

bool Checkable(const NativeWindow* n) {
    const DWORD kind = ButtonKind(n);
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON ||
           kind == BS_AUTORADIOBUTTON;
}

NativeWindow* ListOf(HWND hwnd) {
    NativeWindow* n = NativeOf(hwnd);
    return n && n->Factory == &Lists ? n : nullptr;
}

// Hit testing, item rectangles and whole-line heights all use this one value, so they agree on
// where a row starts.
int RowHeight() { return FaceOf(0).Ascent + FaceOf(0).Descent; }

// An auto radio button checked by a click takes the check from the others
// of its group: its siblings from the last WS_GROUP control up to the next.
void UncheckGroupOf(const NativeWindow* radio) {
    // The order of AllNatives is kept, because the group's limits are found by position among the
    // siblings.
    std::vector<NativeWindow*> siblings;
    for (NativeWindow* n : AllNatives())
        if (n->Parent == radio->Parent && n->Factory)
            siblings.push_back(n);
    std::size_t at = 0;
    while (at < siblings.size() && siblings[at] != radio)
        ++at;
    std::size_t first = at;
    // Stops on the radio itself when it carries WS_GROUP, or at the first sibling when none does.
    // With A (WS_GROUP), B, C (WS_GROUP), D and a click on B, the group is A and B.
    while (first > 0 && !(siblings[first]->Style & WS_GROUP))
        --first;
    for (std::size_t i = first; i < siblings.size(); ++i) {
        // The first sibling may carry WS_GROUP itself, as the start of this group; only a later
        // one ends it.
        if (i > first && (siblings[i]->Style & WS_GROUP))
            break;
        NativeWindow* n = siblings[i];
        if (n != radio && n->Factory == &Buttons && ButtonKind(n) == BS_AUTORADIOBUTTON)
            n->Checked = false;
    }
}

// Compares at most length bytes and stops at a terminator both strings share. The casts matter:
// tolower is undefined for negative values other than EOF, which a plain char above 127 may be.
int CompareFolded(const char* a, const char* b, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb || ca == 0)
            return ca < cb ? -1 : ca > cb ? 1 : 0;
    }
    return 0;
}

} // namespace

const NativeFactory* ButtonWidgets() { return &Buttons; }
const NativeFactory* ListWidgets() { return &Lists; }
const NativeFactory* LabelWidgets() { return &Labels; }
const NativeFactory* ShadeWidgets() { return &Shades; }

void EnableNativeControl(HWND control, bool enabled) {
    if (NativeWindow* n = NativeOf(control))
        n->Enabled = enabled;
}

bool NativeControlEnabled(HWND control) {
    NativeWindow* n = NativeOf(control);
    return n && n->Enabled;
}

void SetNativeControlText(HWND control, const char* text) {
    if (NativeWindow* n = NativeOf(control))
        n->Title = text ? text : "";
}

bool NativeButtonCheckable(HWND button) {
    NativeWindow* n = ButtonOf(button);
    return n && Checkable(n);
}

bool NativeButtonChecked(HWND button) {
    NativeWindow* n = ButtonOf(button);
    return n && Checkable(n) && n->Checked;
}

void SetNativeButtonChecked(HWND button, bool checked) {
    if (NativeWindow* n = ButtonOf(button); n && Checkable(n))
        n->Checked = checked;
}

void SetNativeButtonDefault(HWND button, bool isDefault) {
    if (NativeWindow* n = ButtonOf(button); n && !Checkable(n))
        n->Default = isDefault;
}

// A box or radio button without BS_AUTO... leaves its state to the
// program: a click only notifies.
void ClickNativeButton(HWND button) {
    NativeWindow* n = ButtonOf(button);
    if (!n || !n->Enabled)
        return;
    if (ButtonKind(n) == BS_AUTOCHECKBOX)
        n->Checked = !n->Checked;
    if (ButtonKind(n) == BS_AUTORADIOBUTTON) {
        UncheckGroupOf(n);
        n->Checked = true;
    }
    // Sent after the check has changed, so a handler that asks for the state gets the new one.
    user::NativeClicked(button);
}

// The point is relative to the button's own corner, and the right and bottom edges are outside: a
// width of 50 takes x from 0 to 49.
bool NativeButtonContains(HWND button, int x, int y) {
    NativeWindow* n = ButtonOf(button);
    return n && x >= 0 && y >= 0 && x < n->Geometry.right - n->Geometry.left &&
           y < n->Geometry.bottom - n->Geometry.top;
}

// -1 means the handle is no list, which keeps it apart from an empty list's 0.
int NativeListCount(HWND list) {
    NativeWindow* n = ListOf(list);
    return n ? int(n->Items.size()) : -1;
}

std::string NativeListText(HWND list, int index) {
    NativeWindow* n = ListOf(list);
    return n && index >= 0 && index < int(n->Items.size()) ? n->Items[index] : std::string();
}

void InsertNativeListItem(HWND list, int index, const char* text) {
    NativeWindow* n = ListOf(list);
    if (!n)
        return;
    // An index out of range, -1 included, appends.
    if (index < 0 || index > int(n->Items.size()))
        index = int(n->Items.size());
    n->Items.insert(n->Items.begin() + index, text ? text : "");
    // ItemNames runs parallel to Items, so every insert, removal and clear must touch both.
    n->ItemNames.insert(n->ItemNames.begin() + index, std::string());
    // The same entry stays selected: with 2 selected, an insert at 1 or 2 moves the selection to
    // 3. No selection, -1, is below any index and stays.
    if (n->Selection >= index)
        ++n->Selection;
}

void RemoveNativeListItem(HWND list, int index) {
    NativeWindow* n = ListOf(list);
    if (!n || index < 0 || index >= int(n->Items.size()))
        return;
    n->Items.erase(n->Items.begin() + index);
    n->ItemNames.erase(n->ItemNames.begin() + index);
    // Removing the selected entry leaves none selected, and removing one above it moves the
    // selection up a row. Neither notifies the program.
    if (n->Selection == index)
        n->Selection = -1;
    else if (n->Selection > index)
        --n->Selection;
}

void ClearNativeList(HWND list) {
    if (NativeWindow* n = ListOf(list)) {
        n->Items.clear();
        n->ItemNames.clear();
        n->Selection = -1;
    }
}

int NativeListSelection(HWND list) {
    NativeWindow* n = ListOf(list);
    return n ? n->Selection : -1;
}

void SelectNativeListItem(HWND list, int index, bool byUser) {
    NativeWindow* n = ListOf(list);
    if (!n)
        return;
    // An index that names no entry clears the selection.
    const int now = index >= 0 && index < int(n->Items.size()) ? index : -1;
    const bool changed = now != n->Selection;
    n->Selection = now;
    // Only a user's choice that changes the selection notifies; a selection set by the program, or
    // the same row picked again, is silent.
    if (byUser && changed)
        user::NativeSelectionChanged(list);
}

int NativeListItemAt(HWND list, int x, int y) {
    NativeWindow* n = ListOf(list);
    if (!n || x < 0 || x >= n->Geometry.right - n->Geometry.left || y < ListFrame)
        return -1;
    // With rows 16 high, y = 35 gives (35 - 2) / 16 = 2, the third entry. The check on y above
    // keeps the top frame from rounding to row 0.
    const int index = (y - ListFrame) / RowHeight();
    return index < int(n->Items.size()) ? index : -1;
}

int NativeListRowHeight(HWND list) { return RowHeight(); }

int NativeListWholeLinesHeight(HWND list, int height) {
    if (!ListOf(list))
        return height;
    // At least one line is kept, so the result can exceed the height asked for. With rows 16 high,
    // 90 gives 86 / 16 = 5 lines and a height of 84, while 10 gives 20.
    const int lines = std::max(1, (height - 2 * ListFrame) / RowHeight());
    return lines * RowHeight() + 2 * ListFrame;
}

NativeSize NativeControlSize(HWND control) {
    NativeWindow* n = NativeOf(control);
    if (!n)
        return {};
    return {n->Geometry.right - n->Geometry.left, n->Geometry.bottom - n->Geometry.top};
}

RECT NativeListItemRect(HWND list, int index) {
    NativeWindow* n = ListOf(list);
    if (!n || index < 0 || index >= int(n->Items.size()))
        return RECT{};
    // The reverse of NativeListItemAt: with rows 16 high, index 2 spans y from 34 up to, but not
    // including, 50.
    const int top = ListFrame + index * RowHeight();
    const int width = n->Geometry.right - n->Geometry.left;
    return RECT{ListFrame, top, width - ListFrame, top + RowHeight()};
}

// Byte order without regard to ASCII case: the null toolkit knows no
// locale.
int CompareNativeText(const char* a, const char* b) {
    a = a ? a : "";
    b = b ? b : "";
    // The extra one takes in the terminator, so a shorter string sorts first: "ab" against "abc"
    // meets 0 against 'c' and gives -1. The comparison ends there, before reading past the shorter
    // string.
    return CompareFolded(a, b, std::max(std::strlen(a), std::strlen(b)) + 1);
}

bool NativeTextStartsWith(const char* text, const char* prefix) {
    text = text ? text : "";
    prefix = prefix ? prefix : "";
    const std::size_t length = std::strlen(prefix);
    // The length check comes first, so the comparison stays inside text; an empty or null prefix
    // matches any text.
    return std::strlen(text) >= length && CompareFolded(text, prefix, length) == 0;
}

void SetNativeLabelImage(HWND label, const std::uint32_t* argb, int width, int height) {
    // Only whether there is an image is kept; the pixels are not read.
    if (NativeWindow* n = NativeOf(label))
        n->HasIcon = argb && width > 0 && height > 0;
}

void SetNativeShade(HWND shade, NativeShade look) {
    if (NativeWindow* n = NativeOf(shade))
        n->Shade = look;
}

} // namespace win::toolkit

// "LISTBOX": a single-selection list, sorted with LBS_SORT, notifying
// LBN_SELCHANGE with LBS_NOTIFY when the user changes the selection. What
// the LB_ messages mean; the widget is the toolkit's.
#include <cstdint>
#include <cstring>
#include <string>

#include "win/toolkit/nativecontrols.h"
#include "win/user/controlclasses.h"
#include "win/user/controlprotocol.h"
#include "win/windows.h"

namespace win::user {

namespace {

using namespace win::ctl;

// The 16-bit programs pass -1 as 0xFFFF now and then.
int IndexArg(WPARAM wParam) {
    if (wParam == 0xFFFF)
        return -1;
    return static_cast<int>(static_cast<std::intptr_t>(wParam));
}

const char* TextArg(LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    return text ? text : "";
}

// Sorted lists keep their entries in order without regard to case; an
// entry equal to others goes after them.
int SortedPosition(HWND list, const char* text) {
    int low = 0;
    int high = win::toolkit::NativeListCount(list);
    while (low < high) {
        const int mid = (low + high) / 2;
        if (win::toolkit::CompareNativeText(win::toolkit::NativeListText(list, mid).c_str(),
                                            text) <= 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

// The first entry that begins with `text` (case ignored), from the entry
// after `start` to the end and then from the first entry up to `start`.
int FindPrefix(HWND list, int start, const char* text) {
    const int count = win::toolkit::NativeListCount(list);
    if (count <= 0)
        return LB_ERR;
    if (start < -1 || start >= count)
        start = -1;
    for (int step = 1; step <= count; ++step) {
        const int i = (start + step) % count;
        if (win::toolkit::NativeTextStartsWith(win::toolkit::NativeListText(list, i).c_str(), text))
            return i;
    }
    return LB_ERR;
}

int Selected(HWND list) {
    const int selected = win::toolkit::NativeListSelection(list);
    return selected < 0 ? LB_ERR : selected;
}

// A user's move to another entry, from the keyboard or the mouse.
void UserSelect(HWND list, int index) {
    if (index < 0 || index >= win::toolkit::NativeListCount(list) || index == Selected(list))
        return;
    win::toolkit::SelectNativeListItem(list, index, true);
}

} // namespace

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const int count = win::toolkit::NativeListCount(hwnd);
    if (count < 0)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case LB_ADDSTRING: {
        const char* text = TextArg(lParam);
        const int at = (GetWindowLong(hwnd, GWL_STYLE) & LBS_SORT) ? SortedPosition(hwnd, text) : count;
        win::toolkit::InsertNativeListItem(hwnd, at, text);
        return at;
    }
    case LB_DELETESTRING: {
        const int index = IndexArg(wParam);
        if (index < 0 || index >= count)
            return LB_ERR;
        // The selection stays on its entry, and goes with a deleted one;
        // the toolkit would hand it to a neighbour instead.
        const int selected = Selected(hwnd);
        win::toolkit::RemoveNativeListItem(hwnd, index);
        win::toolkit::SelectNativeListItem(hwnd,
                                           selected == index  ? -1
                                           : selected > index ? selected - 1
                                                              : selected,
                                           false);
        return win::toolkit::NativeListCount(hwnd);
    }
    case LB_RESETCONTENT:
        win::toolkit::ClearNativeList(hwnd);
        return 0;
    case LB_SETCURSEL: {
        const int index = IndexArg(wParam);
        win::toolkit::SelectNativeListItem(hwnd, index, false);
        return index >= 0 && index < count ? index : LB_ERR;
    }
    case LB_GETCURSEL:
        return Selected(hwnd);
    case LB_GETTEXT: {
        const int index = IndexArg(wParam);
        if (index < 0 || index >= count)
            return LB_ERR;
        const std::string text = win::toolkit::NativeListText(hwnd, index);
        if (char* buffer = reinterpret_cast<char*>(lParam))
            std::memcpy(buffer, text.c_str(), text.size() + 1);
        return LRESULT(text.size());
    }
    case LB_GETTEXTLEN: {
        const int index = IndexArg(wParam);
        if (index < 0 || index >= count)
            return LB_ERR;
        return LRESULT(win::toolkit::NativeListText(hwnd, index).size());
    }
    case LB_GETCOUNT:
        return count;
    case LB_SELECTSTRING: {
        const int found = FindPrefix(hwnd, IndexArg(wParam), TextArg(lParam));
        if (found != LB_ERR)
            win::toolkit::SelectNativeListItem(hwnd, found, false);
        return found;
    }
    case WM_CREATE:
        if (!(GetWindowLong(hwnd, GWL_STYLE) & LBS_NOINTEGRALHEIGHT)) {
            // Created by then in the dialog's font, which sets the lines.
            const win::toolkit::NativeSize size = win::toolkit::NativeControlSize(hwnd);
            const int height = win::toolkit::NativeListWholeLinesHeight(hwnd, size.Height);
            if (height != size.Height)
                SetWindowPos(hwnd, nullptr, 0, 0, size.Width, height,
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        break;
    case LB_GETITEMHEIGHT:
        return win::toolkit::NativeListRowHeight(hwnd);
    case LB_GETITEMRECT: {
        const int index = IndexArg(wParam);
        RECT* rect = reinterpret_cast<RECT*>(lParam);
        if (index < 0 || index >= count || !rect)
            return LB_ERR;
        // The client area lies inside the border the window has (WS_BORDER).
        RECT outer{};
        RECT client{};
        GetWindowRect(hwnd, &outer);
        GetClientRect(hwnd, &client);
        const int borderX = ((outer.right - outer.left) - client.right) / 2;
        const int borderY = ((outer.bottom - outer.top) - client.bottom) / 2;
        const RECT item = win::toolkit::NativeListItemRect(hwnd, index);
        *rect = RECT{item.left - borderX, item.top - borderY, item.right - borderX,
                     item.bottom - borderY};
        return 1;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
        if (win::toolkit::NativeControlEnabled(hwnd))
            if (int item = win::toolkit::NativeListItemAt(hwnd, LOWORD(DWORD(lParam)),
                                                          HIWORD(DWORD(lParam)));
                item >= 0)
                UserSelect(hwnd, item);
        return 0;
    case WM_KEYDOWN:
        if (!win::toolkit::NativeControlEnabled(hwnd))
            return 0;
        if (wParam == VK_DOWN)
            UserSelect(hwnd, Selected(hwnd) == LB_ERR ? 0 : Selected(hwnd) + 1);
        else if (wParam == VK_UP)
            UserSelect(hwnd, Selected(hwnd) == LB_ERR ? 0 : Selected(hwnd) - 1);
        return 0;
    default:
        break;
    }
    return DefControlProc(hwnd, message, wParam, lParam);
}

} // namespace win::user

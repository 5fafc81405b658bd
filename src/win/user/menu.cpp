// Menus: the system menu of a window, with the standard entries and
// whatever the program inserts, shown as a popup at the pointer (a right
// click) or at the window (Alt+Space, Shift+F10, the Menu key).
#include "win/user/windowops.h"

#include <cstring>
#include <map>
#include <string>

#include "win/kernel/warn.h"


namespace win::user {
namespace {

struct Item {
    std::string Text;
    UINT Id = 0;
    UINT Flags = 0;
    bool Separator() const { return (Flags & MF_SEPARATOR) != 0; }
};

// One window's menu. Positions in the public calls are indexes into Items, separators included.
struct Menu {
    HWND Owner = nullptr;
    std::vector<Item> Items;
};

constexpr std::uintptr_t MenuTag = 0x1E000;

std::map<std::uintptr_t, Menu>& Menus() {
    static auto* menus = new std::map<std::uintptr_t, Menu>;
    return *menus;
}
// Only ever counts up, so the handle of a freed menu is not given out again and simply finds
// nothing.
std::uintptr_t NextMenu = MenuTag;

// The pointer stays good while other menus are added, since map nodes do not move, but not after
// this menu is freed.
Menu* MenuOf(HMENU menu) {
    auto it = Menus().find(reinterpret_cast<std::uintptr_t>(menu));
    return it == Menus().end() ? nullptr : &it->second;
}

// The menu a call was given; a handle that names none is told on the
// warning channel under the call's name.
Menu* MenuArgument(HMENU menu, const char* call = __builtin_FUNCTION()) {
    Menu* found = MenuOf(menu);
    if (!found)
        win::kernel::WarnBadArgument(call, "HMENU %p is no menu", static_cast<void*>(menu));
    return found;
}

// The map is keyed by handle, so finding a window's menu is a search by owner. GetSystemMenu
// creates one only when this finds none, which keeps it to one menu per window.
HMENU FindSystemMenu(HWND hwnd) {
    for (auto& [key, menu] : Menus())
        if (menu.Owner == hwnd)
            return reinterpret_cast<HMENU>(key);
    return nullptr;
}

// Built anew on each call, so a program's changes to one window's menu do not reach another's, and
// a revert starts from a fresh list.
std::vector<Item> StandardItems() {
    return {
        {"&Restore", SC_RESTORE, 0},    {"&Move", SC_MOVE, 0},         {"&Size", SC_SIZE, 0},
        {"Mi&nimize", SC_MINIMIZE, 0},  {"Ma&ximize", SC_MAXIMIZE, 0}, {"", 0, MF_SEPARATOR},
        {"&Close\tAlt+F4", SC_CLOSE, 0}, {"", 0, MF_SEPARATOR},         {"S&witch To...", SC_TASKLIST, 0},
    };
}

// Which item `item` names: a position, or the first item with that command.
int IndexOf(const Menu& menu, UINT item, UINT flags) {
    if (flags & MF_BYPOSITION)
        return item < menu.Items.size() ? static_cast<int>(item) : -1;
    // Separators are passed over because their Id is 0 and would otherwise match a command of 0.
    for (std::size_t i = 0; i < menu.Items.size(); ++i)
        if (!menu.Items[i].Separator() && menu.Items[i].Id == item)
            return static_cast<int>(i);
    return -1;
}

// Posts rather than sends, so the command is handled from the message queue and not inside the
// popup's callback.
void Chosen(HWND hwnd, UINT id) { PostMessage(hwnd, WM_SYSCOMMAND, id, 0); }

} // namespace

void FreeSystemMenu(HWND hwnd) {
    if (HMENU menu = FindSystemMenu(hwnd))
        Menus().erase(reinterpret_cast<std::uintptr_t>(menu));
}

void ShowSystemMenu(HWND hwnd, bool fromKeyboard) {
    WindowRecord* w = Find(hwnd);
    HMENU handle = GetSystemMenu(hwnd, FALSE);
    Menu* menu = MenuOf(handle);
    if (!w || !menu)
        return;
    std::vector<win::toolkit::MenuEntry> entries;
    for (const Item& item : menu->Items) {
        if (item.Separator()) {
            entries.push_back({nullptr, 0, false});
            continue;
        }
        // Entries that do not apply to the window's state are greyed.
        bool grayed = (item.Flags & (MF_GRAYED | MF_DISABLED)) != 0;
        bool normal = !w->Minimized() && !w->Maximized();
        switch (item.Id) {
        case SC_RESTORE: grayed |= normal; break;
        case SC_MAXIMIZE: grayed |= w->Maximized() || !(w->Style & WS_MAXIMIZEBOX); break;
        case SC_MINIMIZE: grayed |= w->Minimized() || !(w->Style & WS_MINIMIZEBOX); break;
        case SC_SIZE: grayed |= !normal || !(w->Style & WS_THICKFRAME); break;
        case SC_MOVE: grayed |= w->Maximized() || w->Minimized(); break;
        // There is no task list to switch to: the desktop's own (its
        // taskbar, Alt+Tab) does that.
        case SC_TASKLIST: grayed = true; break;
        default: break;
        }
        entries.push_back({item.Text.c_str(), item.Id, grayed});
    }
    // Opened from the keyboard, the menu drops from the window's corner:
    // the pointer may be anywhere, even on another screen.
    win::toolkit::PopupMenu(hwnd, entries.data(), static_cast<int>(entries.size()), Chosen,
                            w->Text.c_str(), fromKeyboard);
}

} // namespace win::user

using namespace win::user;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    WindowRecord* w = FindArgument(hwnd);
    if (!w || w->IsChild())
        return nullptr;
    HMENU existing = FindSystemMenu(hwnd);
    if (revert) {
        if (Menu* menu = MenuOf(existing))
            menu->Items = StandardItems();
        return nullptr;
    }
    if (existing)
        return existing;
    std::uintptr_t key = NextMenu++;
    Menus()[key] = Menu{hwnd, StandardItems()};
    return reinterpret_cast<HMENU>(key);
}

BOOL InsertMenu(HMENU handle, UINT position, UINT flags, UINT idNewItem, LPCSTR text) {
    Menu* menu = MenuArgument(handle);
    if (!menu)
        return FALSE;
    Item item;
    item.Flags = flags & ~MF_BYPOSITION;
    if (!(flags & MF_SEPARATOR)) {
        item.Text = text ? text : "";
        item.Id = idNewItem;
    }
    std::size_t at;
    if (flags & MF_BYPOSITION) {
        at = position >= menu->Items.size() ? menu->Items.size() : position;
    } else {
        int index = IndexOf(*menu, position, MF_BYCOMMAND);
        if (index < 0)
            return FALSE;
        at = static_cast<std::size_t>(index);
    }
    menu->Items.insert(menu->Items.begin() + static_cast<std::ptrdiff_t>(at), item);
    return TRUE;
}

int GetMenuItemCount(HMENU handle) {
    Menu* menu = MenuArgument(handle);
    return menu ? static_cast<int>(menu->Items.size()) : -1;
}

UINT GetMenuItemID(HMENU handle, int position) {
    Menu* menu = MenuArgument(handle);
    if (!menu || position < 0 || position >= static_cast<int>(menu->Items.size()) ||
        menu->Items[std::size_t(position)].Separator())
        return static_cast<UINT>(-1);
    return menu->Items[std::size_t(position)].Id;
}

int GetMenuString(HMENU handle, UINT item, LPSTR buffer, int size, UINT flags) {
    Menu* menu = MenuArgument(handle);
    if (!menu)
        return 0;
    int index = IndexOf(*menu, item, flags);
    if (index < 0)
        return 0;
    const std::string& text = menu->Items[std::size_t(index)].Text;
    if (!buffer || size <= 0)
        return static_cast<int>(text.size());
    int n = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), std::size_t(n));
    buffer[n] = '\0';
    return n;
}

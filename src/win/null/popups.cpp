// Popup menus and message boxes that are only records: what is open, to
// be chosen or answered by a test; nothing is shown.
#include <set>
#include <string>
#include <vector>

#include "win/null/null.h"
#include "win/toolkit/nativewindow.h"
#include "win/toolkit/popuptesting.h"

namespace win::toolkit {

namespace {

struct OpenMenu {
    bool Open = false;
    HWND Hwnd = nullptr;
    std::vector<MenuEntry> Entries;
    std::vector<std::string> Texts; // the entries' texts, kept
    void (*Chosen)(HWND, UINT) = nullptr;
};

OpenMenu& Menu() {
    static auto* menu = new OpenMenu;
    return *menu;
}

struct Box {
    void (*Done)(int, void*);
    void* Data;
};

std::set<Box*>& OpenBoxes() {
    static auto* boxes = new std::set<Box*>;
    return *boxes;
}

} // namespace

bool& MessageBoxAutoAnswer() {
    static bool on = false;
    return on;
}

void PopupMenu(HWND hwnd, const MenuEntry* entries, int count, void (*chosen)(HWND, UINT),
               const char*, bool) {
    OpenMenu& menu = Menu();
    menu = OpenMenu{};
    menu.Open = true;
    menu.Hwnd = hwnd;
    menu.Chosen = chosen;
    for (int i = 0; i < count; ++i) {
        menu.Entries.push_back(entries[i]);
        menu.Texts.push_back(entries[i].Text ? entries[i].Text : "");
    }
}

std::vector<PopupItem> OpenPopupItems() {
    std::vector<PopupItem> items;
    const OpenMenu& menu = Menu();
    if (!menu.Open)
        return items;
    for (std::size_t i = 0; i < menu.Entries.size(); ++i) {
        const bool separator = menu.Entries[i].Text == nullptr;
        items.push_back({separator ? std::string() : menu.Texts[i], separator,
                         !separator && !menu.Entries[i].Grayed});
    }
    return items;
}

bool TriggerOpenPopupItem(int position) {
    OpenMenu& menu = Menu();
    if (!menu.Open || position < 0 || position >= int(menu.Entries.size()) ||
        !menu.Entries[position].Text || menu.Entries[position].Grayed)
        return false;
    const HWND hwnd = menu.Hwnd;
    const UINT id = menu.Entries[position].Id;
    auto* chosen = menu.Chosen;
    menu = OpenMenu{};
    if (chosen)
        chosen(hwnd, id);
    return true;
}

void CloseOpenPopup() { Menu() = OpenMenu{}; }

void SetMessageBoxAutoAnswer(bool on) { MessageBoxAutoAnswer() = on; }

// A box has one button, OK. Answered by itself, it is answered from the
// loop, as a user's click would be.
void* OpenMessageBox(NativeWindow*, const char*, const char*, UINT,
                     void (*done)(int result, void* data), void* data) {
    auto* box = new Box{done, data};
    OpenBoxes().insert(box);
    if (MessageBoxAutoAnswer())
        Defer([box] {
            if (OpenBoxes().erase(box) == 0)
                return; // taken away meanwhile
            box->Done(IDOK, box->Data);
            delete box;
        });
    return box;
}

// Taken away unanswered: `done` is not called.
void CloseMessageBox(void* handle) {
    auto* box = static_cast<Box*>(handle);
    if (OpenBoxes().erase(box))
        delete box;
}

} // namespace win::toolkit

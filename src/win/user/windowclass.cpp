/*
 * Keeps the table of window classes that CreateWindowEx searches through FindClass. RegisterClass
 * adds entries; RegisterNativeClass does so through it and then attaches a factory, which makes
 * CreateWindowEx build a native control instead of a plain window. Entries are not removed, so
 * window records can hold pointers to them.
 */
#include "win/user/windowclass.h"

#include <cctype>
#include <cstring>
#include <deque>


namespace win::user {
namespace {

// A deque, so that records keep their addresses while classes are added.
std::deque<WindowClass>& Classes() {
    static std::deque<WindowClass> classes;
    return classes;
}

// Compares without regard to case. The casts matter: std::tolower is undefined for negative char
// values.
bool SameName(const std::string& a, const char* b) {
    std::size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

WindowClass* FindMutable(LPCSTR name) {
    if (!name || IS_INTRESOURCE(name))
        return nullptr;
    for (WindowClass& c : Classes())
        if (!c.Name.empty() && SameName(c.Name, name))
            return &c;
    return nullptr;
}

} // namespace

const WindowClass* FindClass(LPCSTR name) { return FindMutable(name); }

} // namespace win::user

using namespace win::user;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName ||
        !wc->lpfnWndProc)
        return 0;
    if (FindMutable(wc->lpszClassName))
        return 0; // Windows refuses a second class of the same name
    auto& classes = Classes();
    auto slot = classes.emplace(classes.end());
    slot->Name = wc->lpszClassName;
    slot->Info = *wc;
    // The caller's name buffer may not outlive the call, so the pointer is turned to the entry's
    // own string.
    slot->Info.lpszClassName = slot->Name.c_str();
    slot->Info.lpszMenuName = nullptr;
    slot->Factory = nullptr;
    // Numbers follow the order of registration: the first class gets 0xC000, the third 0xC002.
    return static_cast<ATOM>(0xC000 + (slot - classes.begin()));
}

BOOL GetClassInfo(HINSTANCE, LPCSTR className, WNDCLASS* wc) {
    const WindowClass* c = FindMutable(className);
    if (!c || !wc)
        return FALSE;
    *wc = c->Info;
    return TRUE;
}

// Calling it again for a known name replaces the procedure and factory but keeps the rest.
void win::user::RegisterNativeClass(const char* className, WNDPROC proc,
                                    const win::toolkit::NativeFactory* factory) {
    WindowClass* c = FindMutable(className);
    if (!c) {
        WNDCLASS wc;
        wc.lpfnWndProc = proc;
        wc.lpszClassName = className;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        if (!RegisterClass(&wc))
            return;
        c = FindMutable(className);
    }
    c->Info.lpfnWndProc = proc;
    c->Factory = factory;
}

// Windows shows a small caption window under a minimized window's icon: a
// top-level window of the same instance, right behind the icon in the
// z-order. Programs find it by enumerating their own windows, so it exists
// here as a record of its own, without a native window (the desktop shows
// the title itself).
#include "win/user/windowops.h"

#include "win/user/windowclass.h"

namespace win::user {
namespace {

constexpr const char* CaptionClass = "#IconTitle";

LRESULT CALLBACK_IconTitle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void RegisterCaptionClass() {
    if (FindClass(CaptionClass))
        return;
    WNDCLASS wc;
    wc.lpfnWndProc = CALLBACK_IconTitle;
    wc.lpszClassName = CaptionClass;
    RegisterClass(&wc);
}

} // namespace

void CreateIconCaption(HWND hwnd) {
    WindowRecord* owner = Find(hwnd);
    if (!owner || owner->IsChild() || owner->IconCaption || owner->IsIconCaption)
        return;
    RegisterCaptionClass();
    WindowRecord* c = NewRecord();
    if (!c)
        return;
    c->Class = FindClass(CaptionClass);
    c->ClassName = CaptionClass;
    c->Proc = c->Class->Info.lpfnWndProc;
    c->Text = owner->Text;
    c->Style = WS_POPUP | WS_VISIBLE;
    c->Instance = owner->Instance;
    c->IsIconCaption = true;
    c->Created = true;
    c->Outer = RECT{owner->Outer.left, owner->Outer.top + IconSize, owner->Outer.left + IconSize,
                    owner->Outer.top + IconSize + 16};
    c->Image.Resize(0, 0);
    owner->IconCaption = c->Handle;
    ZInsert(c->Handle, hwnd);
}

void DestroyIconCaption(HWND hwnd) {
    WindowRecord* owner = Find(hwnd);
    if (!owner || !owner->IconCaption)
        return;
    HWND caption = owner->IconCaption;
    owner->IconCaption = nullptr;
    if (Find(caption))
        DestroyWindow(caption);
}

} // namespace win::user

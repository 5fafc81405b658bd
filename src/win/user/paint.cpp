// Update regions, device contexts on the retained images, and the pushing
// of what was drawn to the screen.
#include "win/user/windowops.h"

#include <algorithm>
#include <map>

#include "win/gdi/gdi.h"
#include "win/rect.h"
#include "win/user/observers.h"
#include "win/user/windowclass.h"

namespace win::user {
namespace {

struct OpenDC {
    HWND Hwnd;
    bool Icon;
};

std::map<HDC, OpenDC>& OpenDCs() {
    static auto* dcs = new std::map<HDC, OpenDC>;
    return *dcs;
}

using win::IsEmpty;
constexpr auto Intersect = win::IntersectRect;
constexpr auto Union = win::UnionRect;

RECT ClientOf(const WindowRecord* w) { return RECT{0, 0, w->ClientWidth(), w->ClientHeight()}; }

HDC OpenOn(WindowRecord* w, bool wholeWindow, const RECT* clientClip) {
    HDC dc;
    bool icon = w->Minimized();
    if (icon) {
        RECT clip{0, 0, IconSize, IconSize};
        if (clientClip)
            clip = Intersect(clip, *clientClip);
        dc = gdi::CreateSurfaceDC(&w->Icon, POINT{0, 0}, clip);
    } else if (wholeWindow) {
        dc = gdi::CreateSurfaceDC(&w->Image, POINT{0, 0}, RECT{0, 0, w->Image.Width(), w->Image.Height()});
    } else {
        int b = w->Border();
        RECT clip{b, b, b + w->ClientWidth(), b + w->ClientHeight()};
        if (clientClip)
            clip = Intersect(clip, RECT{clientClip->left + b, clientClip->top + b, clientClip->right + b, clientClip->bottom + b});
        dc = gdi::CreateSurfaceDC(&w->Image, POINT{b, b}, clip);
    }
    if (dc)
        OpenDCs()[dc] = OpenDC{w->Handle, icon};
    return dc;
}

// A context on a window that is gone still has to be released.
HDC OpenScratch() {
    static gdi::Surface* scratch = new gdi::Surface(1, 1);
    HDC dc = gdi::CreateSurfaceDC(scratch, POINT{0, 0}, RECT{0, 0, 1, 1});
    if (dc)
        OpenDCs()[dc] = OpenDC{nullptr, false};
    return dc;
}

// Pushes the whole rectangle.
void Push(HWND hwnd, const RECT& rect, bool icon) {
    if (IsEmpty(rect))
        return;
    if (Observed.Pushed)
        Observed.Pushed(hwnd, rect, icon);
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    if (icon) {
        PushIcon(hwnd);
        return;
    }
    win::toolkit::PushNativeRect(w->Native, rect);
}

// Pushes what was drawn on the window's picture since the last push: the
// rectangles the drawing calls reported, so that a tick's push follows the
// hands and digits it drew and never the size of the window.
void PushDamage(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w)
        return;
    std::vector<RECT> damage = w->Image.TakeDamage();
    // Tails placed in the picture (a digital tick's), for a screen that
    // takes them as copies of its own.
    const std::vector<RECT> tails = w->Image.UnshownTailAreas();
    if (damage.empty() && tails.empty())
        return;
    if (Observed.Pushed)
        for (const RECT& r : damage)
            Observed.Pushed(hwnd, r, false);
    win::toolkit::PushNativeRects(w->Native, damage);
    if (!(w = Find(hwnd)) || tails.empty())
        return;
    // Those the push did not take go as the pixels they change, like any
    // other copy onto the picture; so do those a read wrote in meanwhile.
    // (The push takes all or none.)
    if (!w->Image.HasUnshownTails() && Observed.Pushed)
        for (const RECT& r : tails)
            Observed.Pushed(hwnd, r, false);
    w->Image.ShowTailsAsPixels();
    damage = w->Image.TakeDamage();
    if (damage.empty())
        return;
    if (Observed.Pushed)
        for (const RECT& r : damage)
            Observed.Pushed(hwnd, r, false);
    win::toolkit::PushNativeRects(w->Native, damage);
}

} // namespace

void PushIconRect(HWND hwnd, const RECT& rect) { Push(hwnd, rect, true); }

bool NeedsPaint(const WindowRecord* w) {
    if (w->IsIconCaption || IsEmpty(w->Update) || !IsWindowVisible(w->Handle))
        return false;
    return true;
}

UINT PaintMessageFor(const WindowRecord* w) {
    return w->Minimized() && w->Class && w->Class->Info.hIcon ? WM_PAINTICON : WM_PAINT;
}

void InvalidateAll(HWND hwnd, bool erase) { InvalidateRect(hwnd, nullptr, erase ? TRUE : FALSE); }

void DrawLayerBorder(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (!w || !w->LayerBorder || w->Minimized())
        return;
    gdi::Surface& s = w->Image;
    int width = s.Width(), height = s.Height();
    for (int x = 0; x < width; ++x) {
        s.SetPixel(x, 0, 0);
        s.SetPixel(x, height - 1, 0);
    }
    for (int y = 0; y < height; ++y) {
        s.SetPixel(0, y, 0);
        s.SetPixel(width - 1, y, 0);
    }
    // The four edges, one push each: the inside stays as it was.
    Push(hwnd, RECT{0, 0, width, 1}, false);
    Push(hwnd, RECT{0, height - 1, width, height}, false);
    Push(hwnd, RECT{0, 1, 1, height - 1}, false);
    Push(hwnd, RECT{width - 1, 1, width, height - 1}, false);
}

void ReleaseAllDCs(HWND hwnd) {
    auto& dcs = OpenDCs();
    for (auto it = dcs.begin(); it != dcs.end();) {
        if (it->second.Hwnd == hwnd) {
            gdi::ReleaseSurfaceDC(it->first);
            it = dcs.erase(it);
        } else {
            ++it;
        }
    }
}

// While minimized, the picture in the icon is the window's icon on the
// desktop: a live clock in the taskbar.
void PushIcon(HWND hwnd) {
    WindowRecord* w = Find(hwnd);
    if (w && w->Minimized())
        win::toolkit::SetNativeIcon(w->Native, w->Icon.Bits(), w->Icon.Width(), w->Icon.Height(),
                                    false);
}

} // namespace win::user

using namespace win::user;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        for (HWND top : ZOrder())
            InvalidateRect(top, rect, erase);
        return TRUE;
    }
    WindowRecord* w = FindArgument(hwnd);
    if (!w)
        return FALSE;
    RECT area = ClientOf(w);
    if (rect)
        area = Intersect(area, *rect);
    if (IsEmpty(area))
        return TRUE;
    w->Update = Union(w->Update, area);
    if (erase)
        w->ErasePending = true;
    return TRUE;
}

// The update region is kept as its bounding rectangle: a rectangle takes
// away what it covers across the whole width or height, or everything.
BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    WindowRecord* w = FindArgument(hwnd);
    if (!w)
        return FALSE;
    RECT& u = w->Update;
    if (!rect || (rect->left <= u.left && rect->top <= u.top && rect->right >= u.right && rect->bottom >= u.bottom)) {
        u = RECT{};
        w->ErasePending = false;
        return TRUE;
    }
    if (rect->left <= u.left && rect->right >= u.right) {
        if (rect->top <= u.top && rect->bottom > u.top)
            u.top = rect->bottom;
        else if (rect->bottom >= u.bottom && rect->top < u.bottom)
            u.bottom = rect->top;
    } else if (rect->top <= u.top && rect->bottom >= u.bottom) {
        if (rect->left <= u.left && rect->right > u.left)
            u.left = rect->right;
        else if (rect->right >= u.right && rect->left < u.right)
            u.right = rect->left;
    }
    if (IsEmpty(u)) {
        u = RECT{};
        w->ErasePending = false;
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    WindowRecord* w = FindArgument(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->Update;
    if (IsEmpty(w->Update))
        return FALSE;
    if (erase && w->ErasePending) {
        w->ErasePending = false;
        HDC dc = GetDC(hwnd);
        SendMessage(hwnd, w->Minimized() ? WM_ICONERASEBKGND : WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(hwnd, dc);
    }
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    WindowRecord* w = FindArgument(hwnd);
    if (!w)
        return FALSE;
    if (!NeedsPaint(w))
        return TRUE;
    UINT message = PaintMessageFor(w);
    if (message == WM_PAINTICON && w->ErasePending) {
        w->ErasePending = false;
        HDC dc = GetWindowDC(hwnd);
        SendMessage(hwnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(hwnd, dc);
    }
    SendMessage(hwnd, message, message == WM_PAINTICON ? TRUE : 0, 0);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd)
        return OpenScratch();
    WindowRecord* w = FindArgument(hwnd);
    return w ? OpenOn(w, false, nullptr) : nullptr;
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd)
        return OpenScratch();
    WindowRecord* w = FindArgument(hwnd);
    return w ? OpenOn(w, true, nullptr) : nullptr;
}

// Only what the context drew goes to the screen.
int ReleaseDC(HWND hwnd, HDC dc) {
    auto& dcs = OpenDCs();
    auto it = dcs.find(dc);
    if (it == dcs.end())
        return 0;
    OpenDC open = it->second;
    dcs.erase(it);
    RECT touched = win::gdi::ReleaseSurfaceDC(dc);
    if (open.Hwnd && open.Icon) {
        if (WindowRecord* w = Find(open.Hwnd))
            w->Icon.TakeDamage();
        Push(open.Hwnd, touched, true);
    } else if (open.Hwnd) {
        PushDamage(open.Hwnd);
    }
    return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    WindowRecord* w = FindArgument(hwnd);
    if (!w || !ps)
        return nullptr;
    RECT update = IsEmpty(w->Update) ? RECT{} : w->Update;
    bool erase = w->ErasePending;
    w->Update = RECT{};
    w->ErasePending = false;
    ps->rcPaint = update;
    ps->fErase = FALSE;
    if (erase) {
        HDC edc = OpenOn(w, false, &update);
        LRESULT erased = SendMessage(hwnd, w->Minimized() ? WM_ICONERASEBKGND : WM_ERASEBKGND,
                                     reinterpret_cast<WPARAM>(edc), 0);
        ReleaseDC(hwnd, edc);
        ps->fErase = erased ? FALSE : TRUE;
        if (!(w = Find(hwnd)))
            return nullptr;
    }
    ps->hdc = OpenOn(w, false, &update);
    return ps->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps || !ps->hdc)
        return FALSE;
    ReleaseDC(hwnd, ps->hdc);
    return TRUE;
}

namespace {

// Windows 3.1's default colours, by COLOR_ index.
constexpr COLORREF SysColors[] = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(255, 255, 255), // COLOR_INACTIVECAPTION
    RGB(192, 192, 192), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(255, 255, 255), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(0, 0, 0),       // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
};
constexpr int SysColorCount = sizeof SysColors / sizeof SysColors[0];

} // namespace

DWORD GetSysColor(int index) { return index >= 0 && index < SysColorCount ? SysColors[index] : 0; }

// Made once and kept, like Windows' own system brushes.
HBRUSH GetSysColorBrush(int index) {
    static HBRUSH brushes[SysColorCount] = {};
    if (index < 0 || index >= SysColorCount)
        return nullptr;
    // System brushes live for the whole run, like stock objects: they are
    // never deleted and never counted as a paint's leftovers.
    if (!brushes[index])
        brushes[index] = win::gdi::CreatePermanentBrush(SysColors[index]);
    return brushes[index];
}

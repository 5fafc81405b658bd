// GDI objects: pens, brushes, fonts and bitmaps in their handle tables, the
// stock objects, selection into contexts and the live counts.
#include "win/gdi/objects.h"
#include "win/gdi/tailcache.h"

#include <algorithm>
#include <cstring>

#include "win/gdi/gdi.h"
#include "win/gdi/gdistats.h"
#include "win/gdi/handletable.h"
#include "win/kernel/warn.h"
#include "win/toolkit/font.h"

namespace win::gdi {
namespace {

using win::kernel::WarnBadArgument;

// Stock handles sit at the index of their own constant, so this must stay one past the highest
// constant the constructor fills; an index it doesn't fill stays null.
constexpr int StockCount = SYSTEM_FONT + 1;

struct Tables {
    HandleTable<PenObject, Kind::Pen> Pens;
    HandleTable<BrushObject, Kind::Brush> Brushes;
    HandleTable<FontObject, Kind::Font> Fonts;
    HandleTable<BitmapObject, Kind::Bitmap> Bitmaps;
    HandleTable<DeviceContext, Kind::DC> DCs;
    HGDIOBJ Stock[StockCount] = {};
    long FontsCreated = 0;

    // Works on its own members and must not call T(), nor anything that goes through it: T()'s
    // static is still being built here.
    Tables() {
        auto brush = [this](int index, UINT style, std::uint32_t rgb) {
            // The last two values are the stock flag and a selection count of zero. The flag makes
            // DeleteObject leave the brush in place and LiveObjects pass over it.
            Stock[index] = Brushes.Add(BrushObject{style, rgb, true, 0});
        };
        brush(WHITE_BRUSH, BS_SOLID, 0xFFFFFF);
        brush(LTGRAY_BRUSH, BS_SOLID, 0xC0C0C0);
        brush(GRAY_BRUSH, BS_SOLID, 0x808080);
        brush(DKGRAY_BRUSH, BS_SOLID, 0x404040);
        brush(BLACK_BRUSH, BS_SOLID, 0x000000);
        brush(NULL_BRUSH, BS_NULL, 0x000000);
        auto pen = [this](int index, int style, std::uint32_t rgb) {
            Stock[index] = Pens.Add(PenObject{style, 1, rgb, true, 0});
        };
        pen(WHITE_PEN, PS_SOLID, 0xFFFFFF);
        pen(BLACK_PEN, PS_SOLID, 0x000000);
        pen(NULL_PEN, PS_NULL, 0x000000);
        // The system font: a plain sans face of the default size.
        FontObject system;
        // A negative height asks for the height of the characters, a positive one for that of the
        // whole cell.
        system.Log.lfHeight = -toolkit::DefaultFontPixels;
        system.Log.lfWeight = FW_NORMAL;
        system.Log.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        system.Stock = true;
        Stock[SYSTEM_FONT] = Fonts.Add(system);
    }
};

// Built on first use, so a static object elsewhere may create GDI objects before main without
// depending on initialisation order.
Tables& T() {
    static Tables tables;
    return tables;
}

// Counts the contexts an object is selected in; DeleteObject refuses while the count is above
// zero. Null, from a handle no longer found, is ignored.
template <typename Object> void Retain(Object* o) {
    if (o)
        ++o->Selections;
}
template <typename Object> void Release(Object* o) {
    if (o && o->Selections > 0)
        --o->Selections;
}

// A handle that is no live pen, brush, font or bitmap: told on the warning
// channel; NULL, what the call then returns.
HGDIOBJ NoObject(const char* call, HGDIOBJ object) {
    WarnBadArgument(call, "HGDIOBJ %p is no GDI object", static_cast<void*>(object));
    return nullptr;
}

} // namespace

// The pointer leads into the table's vector. Adding another pen may move the slots, so use it at
// once and keep the handle, not the pointer. The same goes for the other Find functions.
PenObject* FindPen(HGDIOBJ handle) {
    return T().Pens.Find(handle);
}
BrushObject* FindBrush(HGDIOBJ handle) {
    return T().Brushes.Find(handle);
}
FontObject* FindFont(HGDIOBJ handle) {
    return T().Fonts.Find(handle);
}
BitmapObject* FindBitmap(HGDIOBJ handle) {
    return T().Bitmaps.Find(handle);
}
// Unlike the other lookups this one warns, for NULL as well as for a stale handle, so callers just
// return their failure value.
DeviceContext* FindDC(HDC handle, const char* call) {
    DeviceContext* dc = T().DCs.Find(handle);
    if (!dc)
        WarnBadArgument(call, "HDC %p is no device context", static_cast<void*>(handle));
    return dc;
}

HBITMAP AddBitmap(BitmapObject bitmap) {
    return static_cast<HBITMAP>(T().Bitmaps.Add(std::move(bitmap)));
}

// Whatever pen, brush and font the caller set are replaced by the stock ones, each counted as
// selected here and released in RemoveDC.
HDC AddDC(DeviceContext dc) {
    dc.Pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    dc.Brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    dc.Font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    Retain(FindPen(dc.Pen));
    Retain(FindBrush(dc.Brush));
    Retain(FindFont(dc.Font));
    HDC handle = static_cast<HDC>(T().DCs.Add(std::move(dc)));
    // The bitmap can be marked only now, since its mark is the handle that Add has just made. The
    // context is looked up again because `dc` was moved into the table.
    if (DeviceContext* added = FindDC(handle); added && added->Bitmap)
        if (BitmapObject* b = FindBitmap(added->Bitmap))
            b->SelectedIn = handle;
    return handle;
}

void RemoveDC(HDC handle) {
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return;
    Release(FindPen(dc->Pen));
    Release(FindBrush(dc->Brush));
    Release(FindFont(dc->Font));
    if (BitmapObject* b = FindBitmap(dc->Bitmap); b && b->SelectedIn == handle)
        b->SelectedIn = nullptr;
    // Read before the context is removed: Remove resets the slot, and `dc` would then show an
    // empty context.
    HBITMAP own = dc->OwnBitmap;
    T().DCs.Remove(handle);
    // Only the bitmap the context was born with goes; one the program selected stays alive, free
    // for another context. A handle that isn't found is ignored.
    T().Bitmaps.Remove(own);
}

// The toolkit font is made on first use and kept in the object, so a font that is created but
// never used costs no fitting. DeleteObject releases it. Returns 0 for a handle that is no font.
int ToolkitFontOf(HFONT handle) {
    FontObject* font = FindFont(handle);
    if (!font)
        return 0;
    if (!font->ToolkitFont)
        font->ToolkitFont = toolkit::CreateToolkitFont(font->Log);
    return font->ToolkitFont;
}

// Carries the stock flag without a place in Stock: DeleteObject reports success but leaves it, and
// it never shows in the live counts.
HBRUSH CreatePermanentBrush(COLORREF color) {
    return static_cast<HBRUSH>(T().Brushes.Add(BrushObject{BS_SOLID, ToRgb(color), true, 0}));
}

GdiCounts LiveObjects() {
    GdiCounts counts;
    Tables& t = T();
    t.Pens.ForEach([&](void*, const PenObject& p) { counts.Pens += p.Stock ? 0 : 1; });
    t.Brushes.ForEach([&](void*, const BrushObject& b) { counts.Brushes += b.Stock ? 0 : 1; });
    t.Fonts.ForEach([&](void*, const FontObject& f) { counts.Fonts += f.Stock ? 0 : 1; });
    // A context's own bitmap is left out because it goes with the context: a new memory context
    // adds one to the total, not two.
    t.Bitmaps.ForEach([&](void*, const BitmapObject& b) { counts.Bitmaps += b.OwnedByDC ? 0 : 1; });
    t.DCs.ForEach([&](void*, const DeviceContext&) { ++counts.DCs; });
    return counts;
}

long FontsCreated() {
    return T().FontsCreated;
}

} // namespace win::gdi

using namespace win::gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    // Width 0 is the thinnest line the device has: one pixel.
    width = std::clamp(width, 1, 256);
    // The width is within 1 to 256 by now: 0 and -3 both become 1, and 300 becomes 256.
    return static_cast<HPEN>(T().Pens.Add(PenObject{style, width, ToRgb(color), false, 0}));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush)
        return nullptr;
    // FIXME: hatched and pattern brushes paint as solid ones.
    UINT style = brush->lbStyle == BS_NULL ? BS_NULL : BS_SOLID;
    return static_cast<HBRUSH>(
        T().Brushes.Add(BrushObject{style, ToRgb(brush->lbColor), false, 0}));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    LOGBRUSH brush;
    brush.lbStyle = BS_SOLID;
    brush.lbColor = color;
    return CreateBrushIndirect(&brush);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName) {
    LOGFONT font;
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strikeOut;
    font.lfCharSet = charSet;
    font.lfOutPrecision = outPrecision;
    font.lfClipPrecision = clipPrecision;
    font.lfQuality = quality;
    font.lfPitchAndFamily = pitchAndFamily;
    // Copies one character less than the field holds; a longer name is cut, and CreateFontIndirect
    // sets the final terminator.
    if (faceName)
        std::strncpy(font.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&font);
}

HFONT CreateFontIndirect(const LOGFONT* font) {
    ++T().FontsCreated;
    if (!font)
        return nullptr;
    FontObject object;
    object.Log = *font;
    // A caller's structure may fill the whole name field, so the copy is always terminated here.
    object.Log.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(T().Fonts.Add(object));
}

HGDIOBJ GetStockObject(int object) {
    if (object < 0 || object >= StockCount)
        return nullptr;
    return T().Stock[object];
}

// The kind is read from the handle itself, which picks the table to search. The previous handle
// goes back to the caller, who can select it again to restore the context.
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return nullptr;
    HGDIOBJ previous = nullptr;
    switch (KindOf(object)) {
    case Kind::Pen:
        if (!FindPen(object))
            return NoObject("SelectObject", object);
        previous = dc->Pen;
        // Releasing before retaining also suits selecting the same pen again: its count goes from
        // 1 to 0 and back to 1. Brushes and fonts follow the same steps.
        Release(FindPen(previous));
        dc->Pen = static_cast<HPEN>(object);
        Retain(FindPen(object));
        return previous;
    case Kind::Brush:
        if (!FindBrush(object))
            return NoObject("SelectObject", object);
        previous = dc->Brush;
        Release(FindBrush(previous));
        dc->Brush = static_cast<HBRUSH>(object);
        Retain(FindBrush(object));
        return previous;
    case Kind::Font:
        if (!FindFont(object))
            return NoObject("SelectObject", object);
        previous = dc->Font;
        Release(FindFont(previous));
        dc->Font = static_cast<HFONT>(object);
        Retain(FindFont(object));
        return previous;
    case Kind::Bitmap: {
        // Only a memory context takes a bitmap, and a bitmap sits in one context at a time.
        BitmapObject* bitmap = FindBitmap(object);
        if (!dc->Memory || !bitmap || (bitmap->SelectedIn && bitmap->SelectedIn != handle))
            return nullptr;
        previous = dc->Bitmap;
        // The old bitmap is unmarked before the new one is marked. When both are the same, the
        // other order would leave a bitmap in use marked as free, and DeleteObject would take it.
        if (BitmapObject* old = FindBitmap(previous))
            old->SelectedIn = nullptr;
        bitmap->SelectedIn = handle;
        dc->Bitmap = static_cast<HBITMAP>(object);
        // A bare pointer to pixels the bitmap owns; it holds because DeleteObject refuses a bitmap
        // that is selected.
        dc->Target = bitmap->Pixels.get();
        // A clip the program had set is dropped. With a 200 x 100 bitmap both clips become {0, 0,
        // 200, 100}, which is also what SelectClipRgn goes back to.
        dc->Clip = dc->OpenClip = RECT{0, 0, dc->Target->Width(), dc->Target->Height()};
        return previous;
    }
    default:
        return NoObject("SelectObject", object);
    }
}

// An object still selected in a context is refused with FALSE, a stock one too; a stock object
// that isn't selected gives TRUE and stays.
BOOL DeleteObject(HGDIOBJ object) {
    Tables& t = T();
    switch (KindOf(object)) {
    case Kind::Pen: {
        PenObject* pen = FindPen(object);
        if (!pen)
            return NoObject("DeleteObject", object), FALSE;
        if (pen->Selections > 0)
            return FALSE;
        if (!pen->Stock)
            t.Pens.Remove(object);
        return TRUE;
    }
    case Kind::Brush: {
        BrushObject* brush = FindBrush(object);
        if (!brush)
            return NoObject("DeleteObject", object), FALSE;
        if (brush->Selections > 0)
            return FALSE;
        if (!brush->Stock)
            t.Brushes.Remove(object);
        return TRUE;
    }
    case Kind::Font: {
        FontObject* font = FindFont(object);
        if (!font)
            return NoObject("DeleteObject", object), FALSE;
        if (font->Selections > 0)
            return FALSE;
        if (!font->Stock) {
            // Drawing kept for later on a memory bitmap may still use it.
            Surface::FinishDrawingWith(font->ToolkitFont);
            // Whatever still refers to the toolkit font is dealt with before it is released, and
            // the table entry goes last because it holds the font's number.
            ForgetTailsWith(font->ToolkitFont);
            win::toolkit::ReleaseToolkitFont(font->ToolkitFont);
            t.Fonts.Remove(object);
        }
        return TRUE;
    }
    case Kind::Bitmap: {
        BitmapObject* bitmap = FindBitmap(object);
        if (!bitmap)
            return NoObject("DeleteObject", object), FALSE;
        // A context's own bitmap is never deleted here, even when another has taken its place;
        // RemoveDC does that.
        if (bitmap->OwnedByDC || bitmap->SelectedIn)
            return FALSE;
        // The pixels are moved out first, as Remove would destroy them with the slot's value.
        // CreateCompatibleBitmap asks for such kept storage before it makes new.
        KeepForReuse(std::move(bitmap->Pixels));
        t.Bitmaps.Remove(object);
        return TRUE;
    }
    // Context handles end up here too; those go through DeleteDC.
    default:
        NoObject("DeleteObject", object);
        return FALSE;
    }
}

// The objects behind GDI handles and the device contexts, for the files of
// GDI itself. Nothing here is for the program.
#pragma once

#include <cstdint>
#include <memory>

#include "win/gdi/surface.h"
#include "win/rect.h"
#include "win/types.h"

namespace win::gdi {

struct PenObject {
    int Style = PS_SOLID;
    int Width = 1;
    std::uint32_t Rgb = 0;
    bool Stock = false;
    int Selections = 0; // how many contexts hold it
};

struct BrushObject {
    UINT Style = BS_SOLID;
    std::uint32_t Rgb = 0;
    bool Stock = false; // stock or permanent: never deleted, never counted
    int Selections = 0;
};

struct FontObject {
    LOGFONT Log;
    int ToolkitFont = 0; // the toolkit's font, made at first use
    bool Stock = false;
    int Selections = 0;
};

struct BitmapObject {
    // Behind a pointer so that a context's Target stays put when the table grows.
    std::unique_ptr<Surface> Pixels;
    HDC SelectedIn = nullptr;
    bool OwnedByDC = false; // a memory context's own default bitmap
};

struct DeviceContext {
    bool Memory = false;
    Surface* Target = nullptr;
    HBITMAP Bitmap = nullptr;    // memory contexts: the selected bitmap
    HBITMAP OwnBitmap = nullptr; // memory contexts: the bitmap it was born with
    POINT Origin;                // logical (0, 0) in surface coordinates
    RECT Clip;                   // surface coordinates
    RECT OpenClip;               // the clip before the program narrowed it
    HPEN Pen = nullptr;
    HBRUSH Brush = nullptr;
    HFONT Font = nullptr;
    int Rop = R2_COPYPEN;
    std::uint32_t TextRgb = 0x000000;
    std::uint32_t BkRgb = 0xFFFFFF;
    int BkMode = OPAQUE;
    POINT Position;
    RECT Touched; // surface coordinates, empty while nothing was drawn
};

PenObject* FindPen(HGDIOBJ handle);
BrushObject* FindBrush(HGDIOBJ handle);
FontObject* FindFont(HGDIOBJ handle);
BitmapObject* FindBitmap(HGDIOBJ handle);
// The context a call was given; a handle that is none is told on the
// warning channel under the name of the call (the caller's, by default).
DeviceContext* FindDC(HDC handle, const char* call = __builtin_FUNCTION());

// A new context with the defaults every context starts with.
HDC AddDC(DeviceContext dc);
HBITMAP AddBitmap(BitmapObject bitmap);
// Lets go of what the context holds (selections, its own bitmap) and frees it.
void RemoveDC(HDC handle);

// The storage of a deleted memory bitmap of that size, its pixels black to
// every reader; null when none is kept. KeepForReuse takes a memory
// bitmap's storage when the bitmap is deleted.
std::unique_ptr<Surface> ReusedBitmap(int width, int height, int scale);
void KeepForReuse(std::unique_ptr<Surface> pixels);
// Lets go of storage that has not been taken again for a while.
void TrimBitmapPool();

// The toolkit font of a font object, made on first use; 0 when there is none.
int ToolkitFontOf(HFONT font);

using win::IntersectRect;
using win::IsEmpty;
using win::UnionRect;

} // namespace win::gdi

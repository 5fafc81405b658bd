// The pixel image behind every device context: a window's retained image,
// an icon, or a memory bitmap. The layer between GDI and USER, not for the
// program.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win/gdi/damage.h"
#include "win/gdi/pixelfill.h"
#include "win/gdi/pixelstorage.h"
#include "win/gdi/tailcache.h"
#include "win/types.h"

namespace win::gdi {

// Pixels are 0x00RRGGBB, rows top to bottom, which is the layout a
// QImage::Format_RGB32 can wrap without a copy.
//
// Sizes and coordinates are the program's pixels. On a screen of device
// pixel ratio 2 the surface has a scale of 2: every program pixel is 2 x 2
// device pixels in Bits, and drawing fills them at that finer resolution.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height, std::uint32_t fill = 0xFFFFFF, int scale = 1);
    // A copy or a move takes the finished picture, never drawing still pending.
    Surface(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(const Surface& other);
    Surface& operator=(Surface&& other) noexcept;
    ~Surface();

    int Width() const { return Width_; }
    int Height() const { return Height_; }
    int Scale() const { return Scale_; }
    int DeviceWidth() const { return Width_ * Scale_; }
    int DeviceHeight() const { return Height_ * Scale_; }
    // DeviceWidth() x DeviceHeight() pixels, with everything drawn so far,
    // rows Stride() device pixels apart.
    std::uint32_t* Bits();
    const std::uint32_t* Bits() const;
    // The same pixels, of which only `area` (program pixels) is sure to hold
    // all that was drawn: for copying that area out. Only that area may be
    // read through it.
    const std::uint32_t* BitsWithin(const RECT& area) const;
    // Device pixels from one row to the next. A bitmap that defers its
    // drawing and is read in one part only keeps just that part, its rows
    // as long as the part's: a digital tick reads a band of digits out of
    // a bitmap of the whole window, and rows of the whole width would put
    // each row of the band on a page of its own.
    int Stride() const { return BandStride_ != 0 ? BandStride_ : DeviceWidth(); }
    // Back to rows of the whole width, with what the part held (for the
    // toolkit's painter, which draws on an image of the whole surface).
    void Unband() const;

    // Drawing kept for later. A memory bitmap often holds a picture composed
    // off-screen of which only a part is copied out (a digital tick copies
    // the digits that changed out of a whole face); keeping the drawing as a
    // list and doing it only where the pixels are read costs just that part.
    // Every drawing call gives the same pixels inside a clip rectangle as
    // without it, so a list drawn piece by piece gives the picture drawn at
    // once.
    using Drawing = std::function<void(const RECT& within)>;
    // Adds to `key` what the drawing puts inside `within`, so that two
    // drawings given equal keys set equal pixels there on equal pixels
    // (nothing when it draws nothing there); false when it cannot say.
    using Keyer = std::function<bool(const RECT& within, std::string& key)>;
    void DeferDrawing();
    bool DefersDrawing() const { return Defers_; }
    // Keeps `draw`, which touches nothing outside the rectangle it is given
    // (program pixels). `font` is the toolkit font it draws with, or 0.
    // `covers`: program pixels it sets whatever they held (an opaque fill),
    // which a bitmap made again from old storage need not clear first.
    // `key`: the drawing's Keyer. A part read out of a new bitmap whose
    // drawings all have one is kept (tailcache.h), and the next part read
    // that their keys describe alike is taken from there, not drawn.
    void Defer(Drawing draw, int font = 0, RECT covers = RECT{}, Keyer key = {});
    bool HasPending() const { return Pending_ && !Pending_->Drawings.empty(); }
    // Does what is still pending wherever a drawing uses `font`, before the
    // font goes away.
    static void FinishDrawingWith(int font);
    // Keeps what overlaps the old size; new pixels get the fill.
    void Resize(int width, int height, std::uint32_t fill = 0xFFFFFF);
    // Keeps the picture, each device pixel taken from the nearest old one.
    void SetScale(int scale);

    // The top left device pixel of a program pixel; 0 outside.
    std::uint32_t Pixel(int x, int y) const;
    // Sets every device pixel of a program pixel.
    void SetPixel(int x, int y, std::uint32_t rgb);
    std::uint32_t DevicePixel(int x, int y) const; // device coordinates; 0 outside

    // What was drawn since the last TakeDamage (or TakeDirty), program
    // pixels: the rectangles every drawing call reported. Surfaces that
    // defer their drawing are only ever read through a copy, and keep none.
    void Touch(const RECT& rect);
    Damage* DamageSink() { return Defers_ ? nullptr : &Damage_; }
    std::vector<RECT> TakeDamage() { return Damage_.Take(Width_, Height_); }
    // The bounding rectangle of the same, taken.
    RECT TakeDirty();
    bool IsDirty() const { return !Damage_.Empty(); }

    // A part read as a kept tail (tailcache.h), for a copy that can take
    // the tail itself rather than its pixels: where `area` (program pixels)
    // is read in one part and its drawings' key finds a tail, or makes one,
    // the tail, and true. A tail found is not copied in: the pixels there
    // are owed, and written only when something reads them (most bitmaps a
    // tick composes are deleted unread). False when the part is no tail;
    // it is then drawn, ready to be read.
    bool ReadAsTail(const RECT& area, TailRef& tail) const;

    // Tails in the picture, not yet in its pixels. A digital tick at a big
    // window copies a hundred KB of tail into a picture whose memory has
    // gone cold in a second's sleep, only to have the screen get the same
    // pixels again; where the screen takes the tail as a copy the server
    // holds (x11push.cpp), the picture only records which tail covers
    // which rectangle, and writes it in when the pixels are read: any
    // drawing on it, a read, a paint of an expose, a resize.
    //
    // Whether tails go to the screen so: set by each push, read by BitBlt.
    bool TakesTails() const { return TakesTails_; }
    void SetTakesTails(bool takes) const { TakesTails_ = takes; }
    // `area` (program pixels, inside the picture, at scale 1) is `tail`
    // now; a placed tail that it covers is dropped, one it overlaps stays
    // under it.
    void PlaceTail(const RECT& area, TailRef tail);
    struct PlacedTail {
        RECT Area;
        TailRef Tail;
    };
    bool HasUnshownTails() const;
    std::vector<RECT> UnshownTailAreas() const;
    // The tails placed since the last push, which the caller now puts on
    // the screen, as copies or as pixels (BitsWithin writes them in).
    std::vector<PlacedTail> TakeUnshownTails() const;
    // The server now holds the placed tail `id` and has shown it: the
    // picture lets its own copy of the pixels go (a big window's tail is
    // over a megabyte) and reads them back should it ever write them in.
    void HandTailToServer(std::uint64_t id, const std::shared_ptr<const TailOnServer>& copy) const;
    // Writes in the tails no push has taken, the pixels that differ from
    // the picture's becoming damage, as a copy onto the picture would have.
    void ShowTailsAsPixels();
    std::size_t PlacedTailsForTest() const { return Placed_.size(); }

    // A bitmap made again from the storage of one that was deleted: its
    // pixels read as black, as a new bitmap's do, but each part is cleared
    // only when it is first read, so a picture of which a tick reads a few
    // digits costs those digits and not a clear of the whole.
    void MarkStale();

private:
    struct PendingDrawing {
        std::vector<Drawing> Drawings;
        std::vector<Keyer> Keys;
        bool Unkeyed = false; // a drawing came without a Keyer
        std::vector<int> Fonts;
        RECT Done{};          // where Drawings are already on the pixels
        bool Running = false; // Drawings are running: their reads see the pixels as they are
        // The largest part a drawing covers: what the pixels held before
        // the list does not matter inside it.
        RECT Covered{};
        // A tail found for Done whose pixels are not written in yet.
        TailRef Owed;
    };
    struct Placed {
        RECT Area;
        TailRef Tail;
        bool Shown = false; // the screen has it
    };
    bool Due() const { return Stale_ || HasPending(); }
    void Realize(const RECT& area, TailRef* asTail = nullptr) const;
    void PayOwed() const;
    // Writes in the placed tails that meet `area` (all for null), with
    // every one placed before them.
    void WriteInTails(const RECT* area) const;
    // The placed tails up to the one at `last`, oldest first.
    void WriteInUpTo(std::size_t last) const;
    void WriteIn(const Placed& placed) const;
    void RealizeAll() const;
    void Replay(const RECT& area) const;
    // What the drawings put inside `area`, on a bitmap as new; false when a
    // drawing cannot say.
    bool KeyOf(const RECT& area, std::string& key) const;
    // The part's device pixels, rows Stride() apart.
    std::uint32_t* PartBits(const RECT& area) const;
    void Forget() const;
    // Band_ with room for `count` pixels.
    void KeepPartStorage(std::size_t count) const;
    // Where Bits points: the whole picture's pixels, or those of the part
    // kept on its own, placed so that a pixel of the part is where it
    // would be in the whole.
    std::uint32_t* Base() const;

    int Width_ = 0;
    int Height_ = 0;
    int Scale_ = 1;
    bool Defers_ = false;
    // Mutable: reading the pixels does the drawing that is due on them.
    mutable PixelVector Pixels_;
    mutable std::unique_ptr<PendingDrawing> Pending_;
    mutable bool Stale_ = false; // the pixels are an old picture, black to every reader
    // Nothing was drawn on the pixels since they were made black (or
    // marked stale): what the drawings pending give is all there is.
    mutable bool Blank_ = false;
    // The part read on its own (program pixels; empty: none) and its pixels.
    // The storage stays with the surface, which the bitmap pool keeps for
    // the next bitmap of its size.
    mutable RECT BandArea_{};
    mutable int BandStride_ = 0; // 0: no part is kept on its own
    mutable PixelVector Band_;
    // The largest part of this round of parts, and how many it has had.
    mutable std::size_t BandLargest_ = 0;
    mutable int BandParts_ = 0;
    // Mutable: writing a tail in marks what a screen not given it yet
    // must get.
    mutable Damage Damage_;
    mutable std::vector<Placed> Placed_; // oldest first, each over those before
    mutable bool TakesTails_ = false;
};

constexpr std::uint32_t ToRgb(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF ToColorRef(std::uint32_t rgb) {
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// The largest scale a surface takes.
constexpr int MaxSurfaceScale = 4;

// A context that draws onto a surface it does not own: logical (0, 0) lands
// on `origin`, and nothing outside `clip` (surface coordinates) is touched.
HDC CreateSurfaceDC(Surface* surface, POINT origin, RECT clip);
// Deletes such a context and returns the rectangle it touched (surface
// coordinates; empty when nothing was drawn).
RECT ReleaseSurfaceDC(HDC dc);

// A solid brush that lives for the whole run, like a stock object: never
// deleted and never counted as live (the system colour brushes).
HBRUSH CreatePermanentBrush(COLORREF color);

} // namespace win::gdi

// Handles, stock objects, selection and the live counts.
#include "gdifixture.h"

#include <cstdint>

using namespace win::gdi;
using gditest::SurfaceTest;

namespace {

// Dc, Pixels, Open and Baseline come from the fixture. Live counts are compared with Baseline
// rather than with zero, so objects that were alive before the test do not matter.
class ObjectsTest : public SurfaceTest {};

TEST_F(ObjectsTest, SelectObjectReturnsThePreviousOfItsKind) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HFONT font = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Sans");
    struct Case {
        HGDIOBJ Object;
        HGDIOBJ Default;
    } cases[] = {{pen, GetStockObject(BLACK_PEN)},
                 {brush, GetStockObject(WHITE_BRUSH)},
                 {font, GetStockObject(SYSTEM_FONT)}};
    // The first select returns the default because Dc still holds its initial pen, brush and font;
    // the second hands the object back and restores that default.
    for (const Case& c : cases) {
        EXPECT_EQ(SelectObject(Dc, c.Object), c.Default);
        EXPECT_EQ(SelectObject(Dc, c.Default), c.Object);
    }
    // Selecting one kind leaves the others alone.
    SelectObject(Dc, pen);
    EXPECT_EQ(SelectObject(Dc, brush), GetStockObject(WHITE_BRUSH));
    // The pen comes back although a brush was selected in between. Putting stock objects in their
    // place also frees pen and brush for deletion, which is refused while a context holds them.
    EXPECT_EQ(SelectObject(Dc, GetStockObject(NULL_PEN)), pen);
    SelectObject(Dc, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(LiveObjects().Total(), Baseline.Total());
}

TEST_F(ObjectsTest, StockObjectsSurviveDeleteObjectAndAreNotCounted) {
    const int stock[] = {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH,
                         NULL_BRUSH,  WHITE_PEN,    BLACK_PEN,  NULL_PEN,     SYSTEM_FONT};
    for (int index : stock) {
        HGDIOBJ object = GetStockObject(index);
        ASSERT_NE(object, nullptr) << index;
        DeleteObject(object);
        EXPECT_EQ(GetStockObject(index), object) << index;
        EXPECT_NE(SelectObject(Dc, object), nullptr) << index;
    }
    EXPECT_EQ(GetStockObject(9), nullptr); // not a stock object
    EXPECT_EQ(LiveObjects().Total(), Baseline.Total());
}

TEST_F(ObjectsTest, StockBrushColours) {
    const struct {
        int Index;
        std::uint32_t Rgb;
    } cases[] = {{WHITE_BRUSH, 0xFFFFFF},
                 {LTGRAY_BRUSH, 0xC0C0C0},
                 {GRAY_BRUSH, 0x808080},
                 {DKGRAY_BRUSH, 0x404040},
                 {BLACK_BRUSH, 0x000000}};
    Open(3, 3, 0x123456);
    for (const auto& c : cases) {
        // Right and bottom are exclusive: the fill covers (0,0) to (1,1), so (1,1) must show the
        // brush while (2,2) keeps the 0x123456 the surface was opened with.
        RECT r{0, 0, 2, 2};
        FillRect(Dc, &r, static_cast<HBRUSH>(GetStockObject(c.Index)));
        EXPECT_EQ(Pixels.Pixel(1, 1), c.Rgb) << c.Index;
        EXPECT_EQ(Pixels.Pixel(2, 2), 0x123456u) << c.Index;
    }
}

TEST_F(ObjectsTest, StaleAndWrongKindHandlesAreNotFound) {
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    ASSERT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(SelectObject(Dc, pen), nullptr);
    // The freed slot is taken again, yet the old handle stays dead.
    HPEN reused = CreatePen(PS_SOLID, 1, 0);
    EXPECT_NE(reused, pen);
    EXPECT_EQ(SelectObject(Dc, pen), nullptr);
    // Getting the black pen back shows that the failed selections above left the context's pen
    // alone.
    EXPECT_EQ(SelectObject(Dc, reused), GetStockObject(BLACK_PEN));

    HBRUSH brush = CreateSolidBrush(0);
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(Dc, &r, reinterpret_cast<HBRUSH>(reused)), 0); // a pen is no brush
    HDC notDc = reinterpret_cast<HDC>(brush);
    EXPECT_EQ(SetROP2(notDc, R2_XORPEN), 0);
    EXPECT_FALSE(LineTo(notDc, 1, 1));
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(std::uintptr_t(12345)), brush), nullptr);
    EXPECT_EQ(SelectObject(Dc, reinterpret_cast<HGDIOBJ>(std::uintptr_t(1))), nullptr);
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_FALSE(DeleteDC(nullptr));

    HDC memory = CreateCompatibleDC(Dc);
    ASSERT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory));
    EXPECT_EQ(SetROP2(memory, R2_XORPEN), 0);
    EXPECT_EQ(CreateCompatibleBitmap(memory, 4, 4), nullptr);
    DeleteObject(brush);
}

TEST_F(ObjectsTest, SelectedObjectsAreNotDeleted) {
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HBRUSH brush = CreateSolidBrush(0);
    HFONT font = CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
    HGDIOBJ objects[] = {pen, brush, font};
    for (HGDIOBJ object : objects) {
        // The refused deletion must leave the handle intact, because the same handle is deleted
        // successfully once the old object is back in the context.
        HGDIOBJ old = SelectObject(Dc, object);
        EXPECT_FALSE(DeleteObject(object));
        SelectObject(Dc, old);
        EXPECT_TRUE(DeleteObject(object));
    }
    EXPECT_EQ(LiveObjects().Total(), Baseline.Total());
}

TEST_F(ObjectsTest, LiveCountsFollowEveryKindBackToZero) {
    HPEN pen = CreatePen(PS_INSIDEFRAME, 2, 0);
    LOGBRUSH lb{BS_SOLID, RGB(9, 9, 9), 0};
    HBRUSH brush = CreateBrushIndirect(&lb);
    LOGFONT lf;
    lf.lfHeight = -10;
    HFONT font = CreateFontIndirect(&lf);
    HDC memory = CreateCompatibleDC(Dc);
    HBITMAP bitmap = CreateCompatibleBitmap(Dc, 10, 10);
    Surface other(4, 4);
    HDC window = CreateSurfaceDC(&other, POINT{}, RECT{0, 0, 4, 4});

    GdiCounts live = LiveObjects();
    EXPECT_EQ(live.Pens - Baseline.Pens, 1);
    EXPECT_EQ(live.Brushes - Baseline.Brushes, 1);
    EXPECT_EQ(live.Fonts - Baseline.Fonts, 1);
    EXPECT_EQ(live.Bitmaps - Baseline.Bitmaps, 1); // the memory context's own bitmap is not counted
    EXPECT_EQ(live.DCs - Baseline.DCs, 2);

    // The bitmap goes in and out of the memory context, so nothing holds it when it is deleted.
    // The window context is released while the surface it draws on still exists.
    HGDIOBJ own = SelectObject(memory, bitmap);
    SelectObject(memory, own);
    ReleaseSurfaceDC(window);
    DeleteDC(memory);
    DeleteObject(bitmap);
    DeleteObject(font);
    DeleteObject(brush);
    DeleteObject(pen);
    live = LiveObjects();
    EXPECT_EQ(live.Total(), Baseline.Total());
    EXPECT_EQ(live.DCs, Baseline.DCs);
}

TEST_F(ObjectsTest, PermanentBrushesAreNeitherCountedNorDeleted) {
    HBRUSH brush = CreatePermanentBrush(RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(LiveObjects().Total(), Baseline.Total());
    DeleteObject(brush);
    RECT r{0, 0, 1, 1};
    // A return of 1 after the delete shows that the handle still works. The colour goes in as a
    // COLORREF with red in the low byte and reads back from the surface with red in the high byte.
    EXPECT_EQ(FillRect(Dc, &r, brush), 1);
    EXPECT_EQ(Pixels.Pixel(0, 0), 0x112233u);
}

TEST_F(ObjectsTest, FontsCreatedCountsEveryCreation) {
    // Read as a difference, since fonts created earlier in the process count too. Deleting does
    // not lower the number: a, b and c add up to 3 although all are gone by the end.
    long before = FontsCreated();
    HFONT a = CreateFont(-10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
    LOGFONT lf;
    HFONT b = CreateFontIndirect(&lf);
    DeleteObject(a);
    DeleteObject(b);
    HFONT c = CreateFont(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr);
    DeleteObject(c);
    EXPECT_EQ(FontsCreated() - before, 3);
}

TEST_F(ObjectsTest, MemoryContextBitmaps) {
    HDC memory = CreateCompatibleDC(Dc);
    HBITMAP bitmap = CreateCompatibleBitmap(Dc, 5, 4);
    ASSERT_NE(bitmap, nullptr);
    // Born with a 1 x 1 bitmap of its own.
    EXPECT_NE(GetPixel(memory, 0, 0), 0xFFFFFFFFu);
    // 0xFFFFFFFF is GetPixel's answer for a point outside the bitmap. Here x = 1 is already
    // outside; with the 5 x 4 bitmap selected below, (4,3) is the last valid point.
    EXPECT_EQ(GetPixel(memory, 1, 0), 0xFFFFFFFFu);
    HGDIOBJ own = SelectObject(memory, bitmap);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(DeleteObject(own)); // belongs to the context
    EXPECT_NE(GetPixel(memory, 4, 3), 0xFFFFFFFFu);
    EXPECT_EQ(GetPixel(memory, 5, 3), 0xFFFFFFFFu);

    // A bitmap sits in one memory context only, and never in a window's.
    HDC second = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_EQ(SelectObject(Dc, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));

    EXPECT_EQ(SelectObject(memory, own), bitmap);
    // Once the first context has given the bitmap up, the second may take it, and it stays
    // selected there until that context is deleted.
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    // Deleting a context lets go of its bitmap.
    DeleteDC(second);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(memory);
    EXPECT_EQ(CreateCompatibleBitmap(Dc, -1, 4), nullptr);
    EXPECT_EQ(LiveObjects().Total(), Baseline.Total());
}

TEST_F(ObjectsTest, DrawingStateSettersReturnThePreviousValue) {
    EXPECT_EQ(GetROP2(Dc), R2_COPYPEN);
    EXPECT_EQ(SetROP2(Dc, R2_XORPEN), R2_COPYPEN);
    // A refused value returns 0 and changes nothing, as the next line confirms. SetBkMode is held
    // to the same with 7, after which the mode is still TRANSPARENT.
    EXPECT_EQ(SetROP2(Dc, 0), 0); // not a raster operation
    EXPECT_EQ(GetROP2(Dc), R2_XORPEN);
    EXPECT_EQ(SetTextColor(Dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetTextColor(Dc, 0), RGB(1, 2, 3));
    EXPECT_EQ(SetBkColor(Dc, RGB(4, 5, 6)), RGB(255, 255, 255));
    EXPECT_EQ(SetBkColor(Dc, 0), RGB(4, 5, 6));
    EXPECT_EQ(SetBkMode(Dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(Dc, 7), 0);
    EXPECT_EQ(SetBkMode(Dc, OPAQUE), TRANSPARENT);
    EXPECT_EQ(MoveTo(Dc, 300, -2), 0u);
    // MoveTo packs the previous position into a DWORD, x in the low word and y in the high word.
    // (300,-2) becomes 0xFFFE012C, and the cast to short turns 0xFFFE back into -2.
    DWORD previous = MoveTo(Dc, 0, 0);
    EXPECT_EQ(short(LOWORD(previous)), 300);
    EXPECT_EQ(short(HIWORD(previous)), -2);
}

} // namespace

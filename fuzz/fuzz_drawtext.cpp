// DrawText measuring arbitrary strings in arbitrary fonts: NUL bytes, line
// breaks, ampersands, invalid UTF-8, huge and negative heights. The result
// is a rectangle the same every time it is asked for, never inside out,
// and drawing the text changes no count of graphics objects.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "layerstart.h"
#include "scratch.h"
#include "win/gdi/gdistats.h"
#include "win/toolkit/platform.h"
#include "win/windows.h"

namespace {

const char* const Faces[] = {"Helvetica", "Courier", "Times", "MS Sans Serif", "No Such Font", ""};
const UINT Formats[] = {DT_SINGLELINE, DT_CENTER, DT_VCENTER, DT_NOPREFIX,
                        DT_RIGHT,      DT_BOTTOM, DT_LEFT,    DT_TOP};

struct TMeasure {
    int Height;
    RECT Rect;
};

TMeasure Measure(HDC dc, const std::string& text, int count, RECT start, UINT format) {
    TMeasure m{0, start};
    m.Height = DrawText(dc, text.c_str(), count, &m.Rect, format | DT_CALCRECT);
    return m;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartLayerForFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int height = in.ConsumeIntegralInRange(-400, 400);
    const int weight = in.ConsumeIntegralInRange(0, 1000);
    std::string face = in.ConsumeBool() ? in.PickValueInArray(Faces) : in.ConsumeRandomLengthString(64);
    UINT format = 0;
    for (UINT f : Formats)
        if (in.ConsumeBool())
            format |= f;
    RECT start{in.ConsumeIntegralInRange(-500, 500), in.ConsumeIntegralInRange(-500, 500), 0, 0};
    start.right = start.left + in.ConsumeIntegralInRange(0, 800);
    start.bottom = start.top + in.ConsumeIntegralInRange(0, 800);
    const std::string text = in.ConsumeRemainingBytesAsString();
    // -1 stops at the first NUL; an explicit count passes NULs through.
    const int count = (text.size() % 2 == 0) ? -1 : int(text.size());

    const int gdiBefore = win::gdi::LiveObjects().Total();
    HDC dc = CreateCompatibleDC(nullptr);
    FUZZ_CHECK(dc != nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 64, 32);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HFONT font = CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                            face.c_str());
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;

    const TMeasure first = Measure(dc, text, count, start, format);
    const TMeasure again = Measure(dc, text, count, start, format);
    FUZZ_CHECK(first.Height >= 0);
    FUZZ_CHECK(first.Rect.right >= first.Rect.left && first.Rect.bottom >= first.Rect.top);
    FUZZ_CHECK(first.Rect.left == start.left && first.Rect.top == start.top);
    FUZZ_CHECK(first.Height == again.Height);
    FUZZ_CHECK(first.Rect.right == again.Rect.right && first.Rect.bottom == again.Rect.bottom);

    // Drawing it (clipped to the little bitmap) makes and keeps nothing.
    const int gdiDuring = win::gdi::LiveObjects().Total();
    RECT box = start;
    DrawText(dc, text.c_str(), count, &box, format);
    FUZZ_CHECK(win::gdi::LiveObjects().Total() == gdiDuring);

    if (font) {
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    FUZZ_CHECK(win::gdi::LiveObjects().Total() == gdiBefore);
    return 0;
}

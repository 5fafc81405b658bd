#include "face/face.h"

#include "win/windows.h"

// The frame is drawn with lines only, so the brush in dc is never touched.
// r and b are the last column and row inside the rectangle; LineTo stops
// one pixel short of its end point, which is what makes the corners meet.
void DrawBevel(HDC dc, short x, short y, short width, short height, COLORREF light, COLORREF dark) {
    const short r = short(x + width - 1);
    const short b = short(y + height - 1);

    HPEN lightPen = CreatePen(PS_INSIDEFRAME, 1, light);
    HGDIOBJ oldPen = SelectObject(dc, lightPen);
    MoveTo(dc, x, b);
    LineTo(dc, x, y);
    LineTo(dc, short(x + width), y);
    MoveTo(dc, short(x + 1), short(b - 2));
    LineTo(dc, short(x + 1), short(y + 1));
    LineTo(dc, r, short(y + 1));
    SelectObject(dc, oldPen);
    DeleteObject(lightPen);

    // The dark edges come second and win the two corners they share with
    // the light ones.
    HPEN darkPen = CreatePen(PS_INSIDEFRAME, 1, dark);
    oldPen = SelectObject(dc, darkPen);
    MoveTo(dc, x, b);
    LineTo(dc, r, b);
    LineTo(dc, r, y);
    MoveTo(dc, short(x + 1), short(b - 1));
    LineTo(dc, short(r - 1), short(b - 1));
    LineTo(dc, short(r - 1), short(y + 1));
    SelectObject(dc, oldPen);
    DeleteObject(darkPen);
}

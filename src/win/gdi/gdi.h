// GDI: device contexts, objects, drawing, bitmaps and text.
// Pixels are 32 bits, coordinates integers, lines and shapes not smoothed.
#pragma once

#include "win/types.h"

// --- objects
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HBRUSH CreateSolidBrush(COLORREF color);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, LPCSTR faceName);
HFONT CreateFontIndirect(const LOGFONT* font);
HGDIOBJ GetStockObject(int object);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object); // returns the previous one
BOOL DeleteObject(HGDIOBJ object);            // stock objects are never deleted

// --- contexts and bitmaps
HDC CreateCompatibleDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
BOOL DeleteDC(HDC dc);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);

// --- drawing state
int SetROP2(HDC dc, int mode); // returns the previous mode
int GetROP2(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF color);

// --- clipping: within the clip the context was opened with (a paint's
// update box, a bitmap's bounds), narrowed by the program's
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom); // logical
int SelectClipRgn(HDC dc, HRGN region); // only NULL, which lifts the program's clip

// --- drawing
DWORD MoveTo(HDC dc, int x, int y); // previous position, x low word, y high word
BOOL LineTo(HDC dc, int x, int y);  // up to, not including, the end point
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush); // [left,right) x [top,bottom)
COLORREF GetPixel(HDC dc, int x, int y);

// --- text
int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format); // returns height
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
// GGO_METRICS only: fills `metrics` and returns 0, or GDI_ERROR.
DWORD GetGlyphOutline(HDC dc, UINT character, UINT format, GLYPHMETRICS* metrics, DWORD size,
                      void* buffer, const MAT2* transform);
int EnumFontFamilies(HDC dc, LPCSTR family, FONTENUMPROC proc, LPARAM data);

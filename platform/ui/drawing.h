// Drawing into a window: owner-drawn controls, previews. The headless backend
// draws nothing; it records each operation as a line of the window's paint
// log, so tests can see what a dialog drew ("icon DIR1 at 2,2").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/ui_types.h"

namespace ui {

// The drawing context of window (null for no window); ReleaseDC ends it.
HDC GetDC(HWND window);
void ReleaseDC(HWND window, HDC dc);
// The window an HDC draws into (null when it is none).
HWND WindowOfDC(HDC dc);

// Colours are 0x00BBGGRR (RGB below). Each returns false on a null or stale dc.
constexpr uint32_t RGB(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
bool FillRect(HDC dc, const RECT& rect, uint32_t color);           // "fill l,t,r,b #rrggbb"
// Icons and bitmaps by name are the bitmap resources of the module whose
// template made the window (shown unscaled; a placeholder where none is).
bool DrawIcon(HDC dc, int x, int y, const char* icon_name);        // "icon NAME at x,y"
bool DrawBitmap(HDC dc, int x, int y, const char* bitmap_name);    // "bitmap NAME at x,y"
// A loaded bitmap (platform/ui/bitmap.h) stretched over rect; false also
// when bitmap is no loaded bitmap.
bool StretchBitmap(HDC dc, HBITMAP bitmap, const RECT& rect);      // "bitmap NAME in l,t,r,b"
bool DrawText(HDC dc, const char* text, const RECT& rect);         // "text \"...\" in l,t,r,b"
bool DrawLine(HDC dc, POINT from, POINT to, uint32_t color);      // "line x1,y1,x2,y2 #rrggbb"
// A picture's parts (a tool's drawing): its area cleared and clipped to,
// its outline filled, the dimension marks; a control's edge.
bool DrawClip(HDC dc, const RECT& rect);                          // "clip l,t,r,b"
bool DrawPolygon(HDC dc, const char* name, const std::vector<POINT>& points);  // "polygon NAME x,y x,y ..."
bool DrawDimension(HDC dc, POINT from, POINT to);                 // "dimension x,y x,y"
bool DrawEdge(HDC dc, bool sunken);                               // "edge sunken", "edge raised"
bool DrawRecord(HDC dc, const std::string& operation);            // any other operation, as written (not shown)

// The window's paint log since it was created or cleared.
std::vector<std::string> PaintLog(HWND window);
void ClearPaintLog(HWND window);

}  // namespace ui

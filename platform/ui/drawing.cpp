// Drawing contexts of the headless window system: each operation becomes a
// line of the window's paint log. A context is its window's handle value.
#include "platform/ui/drawing.h"

#include <cstdio>

#include "platform/ui/backend.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window_internal.h"

namespace ui {
namespace {

// Since a context is just the handle, it goes stale when its window is destroyed, and drawing
// through it then fails.
detail::WindowPtr WindowOf(HDC dc) { return detail::Find(reinterpret_cast<HWND>(dc)); }

// A colour (0x00BBGGRR) as a record writes it: "#rrggbb".
std::string ColourText(uint32_t color) {
  char hex[16];
  // The lowest byte is red, so 0x00C08000 becomes "#0080c0". The top byte is ignored.
  std::snprintf(hex, sizeof hex, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  return hex;
}

std::string Rect(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

// Common end of the operations without pixels: the line goes to the window's log, which PaintLog
// returns, and to the backend. A stale context logs nothing and gives false.
bool Record(HDC dc, std::string line) {
  detail::WindowPtr w = WindowOf(dc);
  if (!w) return false;
  w->paint_log.push_back(line);
  CurrentBackend().Draw(w->handle, line);
  return true;
}

// A picture's operation: logged as any other, shown with its pixels.
bool RecordPicture(HDC dc, std::string line, const resources::Bitmap& picture, const RECT& rect) {
  detail::WindowPtr w = WindowOf(dc);
  if (!w) return false;
  w->paint_log.push_back(line);
  CurrentBackend().DrawPicture(w->handle, line, picture, rect);
  return true;
}

// The module whose template made the window (a control: its dialog's).
HINSTANCE ModuleOf(detail::WindowPtr w) {
  while (w && w->kind == detail::WindowKind::Control) w = detail::Find(w->parent);
  // The climb through the parents stops at the first window that is no control. A null result
  // means the chain broke off.
  return w ? w->instance : nullptr;
}

// A named picture drawn unscaled at (x, y).
bool RecordNamedPicture(HDC dc, const std::string& line, const char* name, int x, int y) {
  detail::WindowPtr w = WindowOf(dc);
  const resources::Bitmap* picture = w && name != nullptr ? resources::FindBitmap(ModuleOf(w), name) : nullptr;
  // A missing picture is no failure: the line is still logged and sent, only without pixels. False
  // comes back only for a stale context.
  if (picture == nullptr) return Record(dc, line);
  // The rectangle takes the picture's own size: 16 x 16 pixels at 2,2 fill 2,2,18,18.
  return RecordPicture(dc, line, *picture, RECT{x, y, x + picture->width, y + picture->height});
}

}  // namespace

HDC GetDC(HWND window) { return detail::Find(window) ? reinterpret_cast<HDC>(window) : nullptr; }

// Nothing to free, as GetDC allocates nothing; the context stays usable while its window exists.
void ReleaseDC(HWND window, HDC dc) {}

HWND WindowOfDC(HDC dc) {
  detail::WindowPtr w = WindowOf(dc);
  return w ? w->handle : nullptr;
}

bool FillRect(HDC dc, const RECT& rect, uint32_t color) { return Record(dc, "fill " + Rect(rect) + " " + ColourText(color)); }

bool DrawLine(HDC dc, POINT from, POINT to, uint32_t color) {
  return Record(dc, "line " + std::to_string(from.x) + "," + std::to_string(from.y) + "," + std::to_string(to.x) + "," +
                        std::to_string(to.y) + " " + ColourText(color));
}

// Icons are looked up among the bitmap resources, just as in DrawBitmap; only the word in the log
// line differs. A null name is logged as empty and shows no picture.
bool DrawIcon(HDC dc, int x, int y, const char* icon_name) {
  std::string line = std::string("icon ") + (icon_name ? icon_name : "") + " at " + std::to_string(x) + "," +
                     std::to_string(y);
  return RecordNamedPicture(dc, line, icon_name, x, y);
}

bool DrawBitmap(HDC dc, int x, int y, const char* bitmap_name) {
  std::string line = std::string("bitmap ") + (bitmap_name ? bitmap_name : "") + " at " + std::to_string(x) + "," +
                     std::to_string(y);
  return RecordNamedPicture(dc, line, bitmap_name, x, y);
}

bool StretchBitmap(HDC dc, HBITMAP bitmap, const RECT& rect) {
  const resources::Bitmap* picture = BitmapPixels(bitmap);
  // Unlike the drawing by name, an unknown bitmap fails here before anything is logged.
  if (picture == nullptr) return false;
  return RecordPicture(dc, "bitmap " + BitmapName(bitmap) + " in " + Rect(rect), *picture, rect);
}

bool DrawText(HDC dc, const char* text, const RECT& rect) {
  // The text goes into the line unescaped, so quotes or line breaks in it appear as they are.
  return Record(dc, std::string("text \"") + (text ? text : "") + "\" in " + Rect(rect));
}

bool DrawRecord(HDC dc, const std::string& operation) { return Record(dc, operation); }

// Returns a copy, so later drawing does not change what the caller holds. A missing window gives
// an empty list.
std::vector<std::string> PaintLog(HWND window) {
  detail::WindowPtr w = detail::Find(window);
  return w ? w->paint_log : std::vector<std::string>{};
}

void ClearPaintLog(HWND window) {
  if (detail::WindowPtr w = detail::Find(window)) w->paint_log.clear();
}

}  // namespace ui

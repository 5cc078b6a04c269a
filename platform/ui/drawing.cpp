// Drawing contexts of the headless window system: each operation becomes a
// line of the window's paint log. A context is its window's handle value.
#include "platform/ui/drawing.h"

#include <charconv>
#include <cstdio>

#include "platform/ui/backend.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/window_internal.h"

namespace ui {
namespace {

// Since a context is just the handle, it goes stale when its window is destroyed, and drawing
// through it then fails.
detail::WindowPtr WindowOf(HDC dc) { return detail::Find(reinterpret_cast<HWND>(dc)); }

// A record's text built in place: numbers and colours are written
// without the stream or printf machinery, as a preview writes hundreds of
// thousands of them in one paint.
class RecordText {
 public:
  explicit RecordText(const char* head) : text_(head) {}
  RecordText& Number(long v, char after) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    text_.append(digits, end);
    if (after != '\0') text_ += after;
    return *this;
  }
  RecordText& Rect(const RECT& r) { return Number(r.left, ',').Number(r.top, ',').Number(r.right, ',').Number(r.bottom, '\0'); }
  // A colour (0x00BBGGRR) as a record writes it: "#rrggbb".
  RecordText& Colour(uint32_t color) {
    static const char kHex[] = "0123456789abcdef";
    char hex[8] = {' ', '#'};
    for (int i = 0; i < 3; ++i) {
      unsigned byte = (color >> (8 * i)) & 0xFF;
      hex[2 + 2 * i] = kHex[byte >> 4];
      hex[3 + 2 * i] = kHex[byte & 0xF];
    }
    text_.append(hex, 8);
    return *this;
  }
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
};

std::string Rect(const RECT& r) { return RecordText("").Rect(r).Take(); }

bool Record(HDC dc, std::string line) {
  detail::WindowPtr w = WindowOf(dc);
  if (!w) return false;
  w->paint_log.push_back(std::move(line));
  CurrentBackend().Draw(w->handle, w->paint_log.back());
  return true;
}

bool RecordTyped(HDC dc, DrawOperation operation) {
  detail::WindowPtr w = WindowOf(dc);
  if (!w) return false;
  w->paint_log.push_back(operation.record);
  CurrentBackend().DrawTyped(w->handle, operation);
  return true;
}

DrawOperation Typed(DrawOperation::Kind kind, std::string record) {
  DrawOperation operation;
  operation.kind = kind;
  operation.record = std::move(record);
  return operation;
}

std::string Point(POINT p) { return RecordText("").Number(p.x, ',').Number(p.y, '\0').Take(); }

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
  if (picture == nullptr) {
    DrawOperation operation = Typed(DrawOperation::Kind::NamedPicture, line);
    operation.points = {POINT{x, y}};
    operation.text = name != nullptr ? name : "";
    return RecordTyped(dc, std::move(operation));
  }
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

bool FillRect(HDC dc, const RECT& rect, uint32_t color) {
  detail::WindowPtr w = WindowOf(dc);
  if (!w) return false;
  w->paint_log.push_back(RecordText("fill ").Rect(rect).Colour(color).Take());
  CurrentBackend().FillRect(w->handle, w->paint_log.back(), rect, color);
  return true;
}

bool DrawLine(HDC dc, POINT from, POINT to, uint32_t color) {
  detail::WindowPtr w = WindowOf(dc);
  if (!w) return false;
  RecordText line("line ");
  line.Number(from.x, ',').Number(from.y, ',').Number(to.x, ',').Number(to.y, '\0').Colour(color);
  w->paint_log.push_back(line.Take());
  CurrentBackend().DrawLine(w->handle, w->paint_log.back(), from, to, color);
  return true;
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
  DrawOperation operation = Typed(DrawOperation::Kind::Text, std::string("text \"") + (text ? text : "") + "\" in " + Rect(rect));
  operation.text = text ? text : "";
  operation.rect = rect;
  return RecordTyped(dc, std::move(operation));
}

bool DrawClip(HDC dc, const RECT& rect) {
  DrawOperation operation = Typed(DrawOperation::Kind::Clip, "clip " + Rect(rect));
  operation.rect = rect;
  return RecordTyped(dc, std::move(operation));
}

bool DrawPolygon(HDC dc, const char* name, const std::vector<POINT>& points) {
  std::string record = std::string("polygon ") + (name ? name : "");
  for (POINT p : points) record += " " + Point(p);
  DrawOperation operation = Typed(DrawOperation::Kind::Polygon, std::move(record));
  operation.text = name ? name : "";
  operation.points = points;
  return RecordTyped(dc, std::move(operation));
}

bool DrawDimension(HDC dc, POINT from, POINT to) {
  DrawOperation operation = Typed(DrawOperation::Kind::Dimension, "dimension " + Point(from) + " " + Point(to));
  operation.points = {from, to};
  return RecordTyped(dc, std::move(operation));
}

bool DrawEdge(HDC dc, bool sunken) {
  DrawOperation operation = Typed(DrawOperation::Kind::Edge, sunken ? "edge sunken" : "edge raised");
  operation.sunken = sunken;
  return RecordTyped(dc, std::move(operation));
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

#include "apps/tesout/desktop_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "platform/ui/backend.h"
#include "platform/ui/dashes.h"
#include "platform/ui/drawing.h"
#include "platform/ui/window.h"

namespace desktop {
namespace {

constexpr uint32_t kBackground = ui::RGB(160, 160, 160);
constexpr uint32_t kPage = ui::RGB(255, 255, 255);
constexpr uint32_t kPageEdge = ui::RGB(0, 0, 0);
constexpr uint32_t kRuler = ui::RGB(236, 236, 236);
constexpr uint32_t kTick = ui::RGB(64, 64, 64);
constexpr uint32_t kTravel = ui::RGB(128, 128, 128);
constexpr uint32_t kOrigin = ui::RGB(255, 0, 0);
constexpr uint32_t kStart = ui::RGB(0, 160, 0);
constexpr uint32_t kTileEdge = ui::RGB(0, 96, 255);
constexpr int kMargin = 12;  // pixels around the fitted extent
constexpr int kDash = 4;     // pixels of a travel dash and of its gap

// Layer colours: the design's own (an SVG's stroke, a DXF layer's colour),
// else layer 0 (none named) black, then a palette that repeats.
uint32_t LayerColour(int layer, int32_t rgb) {
  if (rgb >= 0) return ui::RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
  static const uint32_t kPalette[] = {ui::RGB(0, 0, 0),     ui::RGB(0, 0, 255),   ui::RGB(255, 0, 0),
                                      ui::RGB(0, 128, 0),   ui::RGB(255, 0, 255), ui::RGB(0, 160, 160),
                                      ui::RGB(160, 96, 0),  ui::RGB(96, 0, 160)};
  if (layer <= 0) return kPalette[0];
  return kPalette[1 + (layer - 1) % 7];
}

// What a paint showed: the same again needs no drawing.
struct DrawnView {
  const ui::Backend* backend = nullptr;  // null: nothing drawn yet
  RECT client{};
  double zoom = 0, pan_x = 0, pan_y = 0;
  const JobPreview* preview = nullptr;
  unsigned long revision = 0;
  bool show_travel = false, millimetres = false;
  bool operator==(const DrawnView& o) const {
    return backend == o.backend && client.left == o.client.left && client.top == o.client.top &&
           client.right == o.client.right && client.bottom == o.client.bottom && zoom == o.zoom &&
           pan_x == o.pan_x && pan_y == o.pan_y && preview == o.preview && revision == o.revision &&
           show_travel == o.show_travel && millimetres == o.millimetres;
  }
};

DrawnView ViewOf(const CanvasState& s, const RECT& client) {
  return DrawnView{&ui::CurrentBackend(), client, s.zoom, s.pan_x, s.pan_y, s.preview, s.revision, s.show_travel,
                   s.millimetres};
}

struct Canvas {
  CanvasState* state;
  CanvasMapping mapping;
  DrawnView drawn;
  bool dragging = false;
  POINT drag_from{};
};
std::map<HWND, Canvas> g_canvases;

Canvas* CanvasOf(HWND window) {
  auto it = g_canvases.find(window);
  return it == g_canvases.end() ? nullptr : &it->second;
}

// The extent the fit shows, cm: the page (a roll's length only as far as
// the job reaches, and at least as long as the roll is wide), else the job.
void FitExtent(const CanvasState& s, double* w, double* h) {
  const JobPreview* p = s.preview;
  double job_w = p != nullptr ? std::max(p->job_width_cm, 1.0) : 10;
  double job_h = p != nullptr ? std::max(p->job_height_cm, 1.0) : 10;
  double page_x = p != nullptr ? p->page_length_cm : 0, page_y = p != nullptr ? p->page_width_cm : 0;
  *w = page_x > 0 ? page_x : job_w * 1.1;
  *h = page_y > 0 ? page_y : job_h * 1.1;
  if (page_y > 3 * std::max(page_x, job_h)) *h = std::max(job_h * 1.1, page_x);
  if (page_x > 3 * std::max(page_y, job_w)) *w = std::max(job_w * 1.1, page_y);
  for (const PreviewTile& t : p != nullptr ? p->tiles : std::vector<PreviewTile>{}) {
    *w = std::max(*w, t.x1);
    *h = std::max(*h, t.y1);
  }
}

CanvasMapping MapFor(const CanvasState& s, const RECT& client) {
  CanvasMapping m;
  int width = std::max<int>(1, client.right - kRulerSize - 2 * kMargin);
  int height = std::max<int>(1, client.bottom - kRulerSize - 2 * kMargin);
  double w = 0, h = 0;
  FitExtent(s, &w, &h);
  double fit = std::min(width / w, height / h);
  m.scale = fit * s.zoom;
  double centre_x = w / 2 + s.pan_x, centre_y = h / 2 + s.pan_y;
  m.left = kRulerSize + kMargin;
  m.bottom = client.bottom - kMargin;
  m.x0 = centre_x - width / 2.0 / m.scale;
  m.y0 = centre_y - height / 2.0 / m.scale;
  return m;
}

void Line(HDC dc, int x1, int y1, int x2, int y2, uint32_t colour) { ui::DrawLine(dc, POINT{x1, y1}, POINT{x2, y2}, colour); }

void DashedLine(HDC dc, POINT a, POINT b, uint32_t colour) { ui::DrawDashedLine(dc, a, b, colour, kDash); }

void PaintPage(HDC dc, const CanvasState& s, const CanvasMapping& m, const RECT& area) {
  const JobPreview* p = s.preview;
  double w = p != nullptr && p->page_length_cm > 0 ? p->page_length_cm : 0;
  double h = p != nullptr && p->page_width_cm > 0 ? p->page_width_cm : 0;
  if (w <= 0 || h <= 0) {  // unbounded: the media as far as the view goes
    double fw = 0, fh = 0;
    FitExtent(s, &fw, &fh);
    if (w <= 0) w = std::max(fw, m.x0 + (area.right - m.left) / m.scale) * 4;
    if (h <= 0) h = std::max(fh, m.y0 + (m.bottom - area.top) / m.scale) * 4;
  }
  RECT page{std::max<int>(area.left, m.px(0)), std::max<int>(area.top, m.py(h)), std::min<int>(area.right, m.px(w)),
            std::min<int>(area.bottom, m.py(0))};
  if (page.right > page.left && page.bottom > page.top) ui::FillRect(dc, page, kPage);
  Line(dc, m.px(0), m.py(0), m.px(w), m.py(0), kPageEdge);
  Line(dc, m.px(0), m.py(0), m.px(0), m.py(h), kPageEdge);
  if (p != nullptr && p->page_length_cm > 0) Line(dc, m.px(w), m.py(0), m.px(w), m.py(h), kPageEdge);
  if (p != nullptr && p->page_width_cm > 0) Line(dc, m.px(0), m.py(h), m.px(w), m.py(h), kPageEdge);
}

void PaintTiles(HDC dc, const JobPreview& p, const CanvasMapping& m) {
  for (const PreviewTile& t : p.tiles) {
    POINT a{m.px(t.x0), m.py(t.y0)}, b{m.px(t.x1), m.py(t.y0)}, c{m.px(t.x1), m.py(t.y1)}, d{m.px(t.x0), m.py(t.y1)};
    DashedLine(dc, a, b, kTileEdge);
    DashedLine(dc, b, c, kTileEdge);
    DashedLine(dc, c, d, kTileEdge);
    DashedLine(dc, d, a, kTileEdge);
    char number[32];
    std::snprintf(number, sizeof number, "%lld", static_cast<long long>(t.number));
    ui::DrawText(dc, number, RECT{d.x + 4, d.y + 2, d.x + 60, d.y + 18});
  }
}

// True when the line from a to b lies wholly beyond one edge of area.
bool Outside(POINT a, POINT b, const RECT& area) {
  return (a.x < area.left && b.x < area.left) || (a.x >= area.right && b.x >= area.right) ||
         (a.y < area.top && b.y < area.top) || (a.y >= area.bottom && b.y >= area.bottom);
}

// The pixels of the drawing area that cut lines already reached, with
// their colour: a short line between two of the same colour adds nothing
// one can see.
class Coverage {
 public:
  explicit Coverage(const RECT& area)
      : area_(area), width_(std::max<long>(0, area.right - area.left)),
        cells_(static_cast<std::size_t>(width_) * std::max<long>(0, area.bottom - area.top), 0) {}
  bool Has(POINT p, uint32_t colour) const {
    std::size_t i = Index(p);
    return i < cells_.size() && cells_[i] == colour + 1;
  }
  void Mark(POINT p, uint32_t colour) {
    std::size_t i = Index(p);
    if (i < cells_.size()) cells_[i] = colour + 1;
  }

 private:
  std::size_t Index(POINT p) const {
    if (p.x < area_.left || p.x >= area_.right || p.y < area_.top || p.y >= area_.bottom) return SIZE_MAX;
    return static_cast<std::size_t>(p.y - area_.top) * width_ + static_cast<std::size_t>(p.x - area_.left);
  }
  RECT area_;
  long width_;
  std::vector<uint32_t> cells_;
};

// Each path as lines between the pixels it reaches, decimated to the
// screen: a point within a pixel of the one drawn to last makes no line
// (the path's last point always does), a line of at most two pixels
// between pixels already drawn in its colour is left out, and lines wholly
// outside the drawing area are not drawn. What shows stays within a pixel
// of the path.
void PaintPaths(HDC dc, const CanvasState& s, const CanvasMapping& m, const RECT& area) {
  Coverage drawn(area);
  for (const PreviewPath& path : s.preview->paths) {
    if (!path.down && !s.show_travel) continue;
    uint32_t colour = path.down ? LayerColour(path.layer, path.rgb) : kTravel;
    POINT last{m.px(path.points[0].x), m.py(path.points[0].y)};
    const std::size_t end = path.points.size();
    for (std::size_t i = 1; i < end; ++i) {
      POINT next{m.px(path.points[i].x), m.py(path.points[i].y)};
      bool near = std::abs(next.x - last.x) <= 1 && std::abs(next.y - last.y) <= 1;
      if (near && (i + 1 < end || (next.x == last.x && next.y == last.y))) continue;
      bool short_line = std::abs(next.x - last.x) <= 2 && std::abs(next.y - last.y) <= 2;
      if (!Outside(last, next, area) && !(short_line && drawn.Has(last, colour) && drawn.Has(next, colour))) {
        if (path.down) {
          Line(dc, last.x, last.y, next.x, next.y, colour);
          drawn.Mark(last, colour);
          drawn.Mark(next, colour);
        } else {
          DashedLine(dc, last, next, colour);
        }
      }
      last = next;
    }
  }
}

void PaintMarks(HDC dc, const JobPreview* p, const CanvasMapping& m) {
  int ox = m.px(0), oy = m.py(0);
  Line(dc, ox - 8, oy, ox + 9, oy, kOrigin);
  Line(dc, ox, oy - 8, ox, oy + 9, kOrigin);
  if (p == nullptr || !p->has_start) return;
  int sx = m.px(p->start.x), sy = m.py(p->start.y);
  ui::FillRect(dc, RECT{sx - 3, sy - 3, sx + 4, sy + 4}, kStart);
}

// A ruler step (cm or inches) whose ticks lie at least 6 pixels apart,
// and a label step at least 48 pixels apart.
double StepFor(double pixels_per_unit, double least) {
  static const double kSteps[] = {0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
  for (double step : kSteps) {
    if (step * pixels_per_unit >= least) return step;
  }
  return 10000;
}

void PaintRulers(HDC dc, const CanvasState& s, const CanvasMapping& m, const RECT& client) {
  ui::FillRect(dc, RECT{0, 0, client.right, kRulerSize}, kRuler);
  ui::FillRect(dc, RECT{0, 0, kRulerSize, client.bottom}, kRuler);
  double unit = s.millimetres ? 1.0 : 2.54;  // cm per ruler unit
  double per_unit = m.scale * unit;
  double tick = StepFor(per_unit, 6), label = StepFor(per_unit, 48);
  double x_end = m.x0 + (client.right - m.left) / m.scale, y_end = m.y0 + (m.bottom - kRulerSize) / m.scale;
  for (double v = std::floor(m.x0 / unit / tick) * tick; v * unit <= x_end; v += tick) {
    int x = m.px(v * unit);
    if (x < kRulerSize) continue;
    bool labelled = std::fabs(std::remainder(v, label)) < tick / 2;
    Line(dc, x, kRulerSize - (labelled ? 10 : 4), x, kRulerSize, kTick);
    if (labelled) {
      char text[32];
      std::snprintf(text, sizeof text, "%g", std::round(v * 10) / 10);
      ui::DrawText(dc, text, RECT{x + 2, 0, x + 46, kRulerSize - 8});
    }
  }
  for (double v = std::floor(m.y0 / unit / tick) * tick; v * unit <= y_end; v += tick) {
    int y = m.py(v * unit);
    if (y < kRulerSize) continue;
    bool labelled = std::fabs(std::remainder(v, label)) < tick / 2;
    Line(dc, kRulerSize - (labelled ? 10 : 4), y, kRulerSize, y, kTick);
    if (labelled) {
      char text[32];
      std::snprintf(text, sizeof text, "%g", std::round(v * 10) / 10);
      ui::DrawText(dc, text, RECT{1, y - 14, kRulerSize, y});
    }
  }
  ui::DrawText(dc, s.millimetres ? "cm" : "in", RECT{1, 2, kRulerSize, kRulerSize});
}

void Paint(HWND window, Canvas& canvas) {
  RECT client{};
  ui::GetClientRect(window, &client);
  const CanvasState& s = *canvas.state;
  DrawnView view = ViewOf(s, client);
  if (view == canvas.drawn) return;
  canvas.drawn = view;
  canvas.mapping = MapFor(s, client);
  HDC dc = ui::GetDC(window);
  ui::ClearPaintLog(window);
  RECT area{kRulerSize, kRulerSize, client.right, client.bottom};
  ui::FillRect(dc, client, kBackground);
  PaintPage(dc, s, canvas.mapping, area);
  if (s.preview != nullptr) {
    PaintTiles(dc, *s.preview, canvas.mapping);
    PaintPaths(dc, s, canvas.mapping, area);
  }
  PaintMarks(dc, s.preview, canvas.mapping);
  PaintRulers(dc, s, canvas.mapping, client);
  ui::ReleaseDC(window, dc);
}

POINT PointOf(LPARAM lparam) {
  return POINT{static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lparam))),
               static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lparam)))};
}

// True when the pixel lies on the job's extent.
bool OnJob(const Canvas& c, POINT p) {
  const JobPreview* j = c.state->preview;
  if (j == nullptr) return false;
  double x = c.mapping.x0 + (p.x - c.mapping.left) / c.mapping.scale;
  double y = c.mapping.y0 + (c.mapping.bottom - p.y) / c.mapping.scale;
  return x >= j->offset_x_cm && x <= j->job_width_cm && y >= j->offset_y_cm && y <= j->job_height_cm;
}

bool Key(HWND window, Canvas& c, unsigned key) {
  CanvasState& s = *c.state;
  double step = 0.2 * (c.mapping.scale > 0 ? 300 / c.mapping.scale : 1);
  switch (key) {
    case VK_ADD: case VK_OEM_PLUS: ZoomCanvas(window, 2); return true;
    case VK_SUBTRACT: case VK_OEM_MINUS: ZoomCanvas(window, 0.5); return true;
    case 'F': FitCanvas(window); return true;
    case VK_LEFT: s.pan_x -= step; break;
    case VK_RIGHT: s.pan_x += step; break;
    case VK_UP: s.pan_y += step; break;
    case VK_DOWN: s.pan_y -= step; break;
    default: return false;
  }
  ui::InvalidateRect(window, nullptr, true);
  return true;
}

LRESULT CanvasProcedure(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) {
  Canvas* c = CanvasOf(window);
  if (c == nullptr) return 0;
  switch (message) {
    case WM_PAINT: Paint(window, *c); return 0;
    case WM_SIZE: ui::InvalidateRect(window, nullptr, true); return 0;
    case WM_KEYDOWN: return Key(window, *c, static_cast<unsigned>(wparam)) ? 0 : 1;
    case WM_MOUSEWHEEL: {
      int turn = static_cast<int16_t>(HIWORD(wparam));
      if (turn != 0) ZoomCanvas(window, turn > 0 ? 1.25 : 0.8);
      return 0;
    }
    case WM_LBUTTONDOWN:
      c->drag_from = PointOf(lparam);
      c->dragging = OnJob(*c, c->drag_from) && c->state->on_drag != nullptr;
      return 0;
    case WM_LBUTTONUP: {
      if (!c->dragging) return 0;
      c->dragging = false;
      POINT to = PointOf(lparam);
      double dx = (to.x - c->drag_from.x) / c->mapping.scale, dy = (c->drag_from.y - to.y) / c->mapping.scale;
      if (dx != 0 || dy != 0) c->state->on_drag(dx, dy);
      return 0;
    }
    case WM_DESTROY: g_canvases.erase(window); return 0;
    default: return 0;
  }
}

}  // namespace

HWND CreateCanvas(HWND parent, CanvasState* state) {
  HWND canvas = ui::CreateChildWindow(parent, "TesoutCanvas", CanvasProcedure, RECT{0, 0, 900, 560});
  if (canvas != nullptr) g_canvases[canvas] = Canvas{state, {}, {}};
  return canvas;
}

void FitCanvas(HWND canvas) {
  Canvas* c = CanvasOf(canvas);
  if (c == nullptr) return;
  c->state->zoom = 1;
  c->state->pan_x = c->state->pan_y = 0;
  ui::InvalidateRect(canvas, nullptr, true);
}

void ZoomCanvas(HWND canvas, double factor) {
  Canvas* c = CanvasOf(canvas);
  if (c == nullptr) return;
  c->state->zoom = std::clamp(c->state->zoom * factor, 0.05, 2000.0);
  ui::InvalidateRect(canvas, nullptr, true);
}

CanvasMapping MappingOf(HWND canvas) {
  Canvas* c = CanvasOf(canvas);
  return c != nullptr ? c->mapping : CanvasMapping{};
}

}  // namespace desktop

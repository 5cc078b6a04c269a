#include "host/substitute/view_screen.h"

#include <cmath>
#include <string>
#include <vector>

#include "host/substitute/host_state.h"
#include "host/substitute/units.h"
#include "platform/ui/dashes.h"
#include "platform/ui/drawing.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/window.h"

namespace substitute {
namespace {

constexpr uint32_t kBackground = ui::RGB(255, 255, 255);
constexpr uint32_t kRulerFace = ui::RGB(224, 224, 224);
constexpr uint32_t kTickColour = ui::RGB(64, 64, 64);
constexpr int kClosestTicksPx = 6;

struct Painted {
  HWND window = nullptr;       // the view painted last
  HWND invalidated = nullptr;  // the view invalidated and not painted since
  bool clear_pending = true;   // the next paint starts a new picture
  std::size_t polylines = 0;   // polylines of the drawing in the picture
  std::size_t lines = 0;       // lines the picture holds
  RECT client{};
  ViewRulers rulers;
  ViewPicture picture;
};

Painted g_painted;

ViewRulers HostRulers() {
  const TesHostServices& t = State().table;
  ViewRulers r;
  if (t.GetRulerSize != nullptr) t.GetRulerSize(&r.horizontal_height, &r.vertical_width);
  r.vertical_left = t.IsVerticalRulerOnLeft != nullptr && t.IsVerticalRulerOnLeft() != 0;
  r.horizontal_top = t.IsHorizontalRulerOnTop != nullptr && t.IsHorizontalRulerOnTop() != 0;
  return r;
}

// 2.54 cm when the host shows inches, else 1 cm.
double RulerUnitCm() {
  const TesHostServices& t = State().table;
  int units = t.GetUnits != nullptr ? t.GetUnits() : kUnitsInches;
  return units == kUnitsInches ? 2.54 : 1.0;
}

// The tick spacing (cm): the unit times 1, 2, 5, 10, 20 ... so that ticks
// stand at least kClosestTicksPx apart.
double TickStepCm(double pixels_per_cm) {
  static constexpr double kSteps[] = {1, 2, 5};
  double unit = RulerUnitCm();
  for (double decade = 1; decade < 1e9; decade *= 10) {
    for (double s : kSteps) {
      if (unit * s * decade * pixels_per_cm >= kClosestTicksPx) return unit * s * decade;
    }
  }
  return unit * 1e9;
}

// The positions (cm) of the ticks along a ruler of length_px pixels whose
// start shows from_cm: multiples of step, as many as fit and no more.
std::vector<double> TickPositions(double from_cm, double step_cm, int length_px) {
  std::vector<double> ticks;
  double first = std::floor(from_cm / step_cm);
  if (!std::isfinite(first) || !std::isfinite(step_cm)) return ticks;
  for (int i = 0; i <= length_px / kClosestTicksPx + 1; ++i) ticks.push_back((first + i) * step_cm);
  return ticks;
}

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Ticks from the ruler's edge beside the drawing area, half its depth long.
void PaintHorizontalRuler(HDC dc, const ViewPicture& p, bool top) {
  const RECT& r = p.HorizontalRuler();
  if (IsEmpty(r)) return;
  ui::FillRect(dc, r, kRulerFace);
  double step = TickStepCm(p.PixelsPerCm());
  int inner = top ? r.bottom - 1 : r.top;
  int outer = top ? inner - (r.bottom - r.top) / 2 : inner + (r.bottom - r.top) / 2;
  for (double x : TickPositions(p.XAt(p.Area().left), step, p.Area().right - p.Area().left)) {
    int column = p.Column(x);
    if (column >= p.Area().left && column < p.Area().right) ui::DrawLine(dc, {column, inner}, {column, outer}, kTickColour);
  }
}

void PaintVerticalRuler(HDC dc, const ViewPicture& p, bool left) {
  const RECT& r = p.VerticalRuler();
  if (IsEmpty(r)) return;
  ui::FillRect(dc, r, kRulerFace);
  double step = TickStepCm(p.PixelsPerCm());
  int inner = left ? r.right - 1 : r.left;
  int outer = left ? inner - (r.right - r.left) / 2 : inner + (r.right - r.left) / 2;
  for (double y : TickPositions(p.YAt(p.Area().bottom), step, p.Area().bottom - p.Area().top)) {
    int row = p.Row(y);
    if (row >= p.Area().top && row < p.Area().bottom) ui::DrawLine(dc, {inner, row}, {outer, row}, kTickColour);
  }
}

// One polyline, point to point, skipping points on the pixel before; a
// thin one (the NC output manager's pen-up travel) dashed.
void PaintPolyline(HDC dc, const ViewPolyline& polyline) {
  const ViewPicture& p = g_painted.picture;
  uint32_t colour = static_cast<uint32_t>(polyline.style) & 0x00FFFFFF;
  bool started = false;
  POINT last{};
  for (const ViewPoint& point : polyline.points) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) continue;
    POINT pixel = p.PixelOf(point);
    if (started && (pixel.x != last.x || pixel.y != last.y)) {
      if (g_painted.lines >= kMostViewLines) return;
      if (polyline.thin != 0) {
        ui::DrawDashedLine(dc, last, pixel, colour);
      } else {
        ui::DrawLine(dc, last, pixel, colour);
      }
      ++g_painted.lines;
    }
    last = pixel;
    started = true;
  }
}

void PaintPolylines(HDC dc, std::size_t from) {
  const std::vector<ViewPolyline>& drawing = ViewDrawing();
  for (std::size_t i = from; i < drawing.size() && g_painted.lines < kMostViewLines; ++i) PaintPolyline(dc, drawing[i]);
  g_painted.polylines = drawing.size();
}

// A new picture of the whole drawing fitted into extent.
void PaintAll(HWND view, const RECT& client, const ViewRulers& rulers, const ViewExtent& extent) {
  g_painted.window = view;
  g_painted.clear_pending = false;
  g_painted.client = client;
  g_painted.rulers = rulers;
  g_painted.picture = ViewPicture(client, rulers, extent);
  g_painted.lines = 0;
  ui::ClearPaintLog(view);
  HDC dc = ui::GetDC(view);
  ui::FillRect(dc, g_painted.picture.Area(), kBackground);
  PaintHorizontalRuler(dc, g_painted.picture, rulers.horizontal_top);
  PaintVerticalRuler(dc, g_painted.picture, rulers.vertical_left);
  PaintPolylines(dc, 0);
  ui::ReleaseDC(view, dc);
}

// True when the polylines from index from lie within the fitted extent.
bool NewPolylinesFit(std::size_t from) {
  const std::vector<ViewPolyline>& drawing = ViewDrawing();
  for (std::size_t i = from; i < drawing.size(); ++i) {
    for (const ViewPoint& p : drawing[i].points) {
      if (std::isfinite(p.x) && std::isfinite(p.y) && !g_painted.picture.Extent().Holds(p)) return false;
    }
  }
  return true;
}

void PaintView(HWND view) {
  g_painted.invalidated = nullptr;
  RECT client{};
  ui::GetClientRect(view, &client);
  ViewRulers rulers = HostRulers();
  const std::vector<ViewPolyline>& drawing = ViewDrawing();
  bool same = !g_painted.clear_pending && g_painted.window == view && g_painted.rulers == rulers &&
              client.right == g_painted.client.right && client.bottom == g_painted.client.bottom &&
              g_painted.polylines <= drawing.size();
  if (same && NewPolylinesFit(g_painted.polylines)) {
    HDC dc = ui::GetDC(view);
    PaintPolylines(dc, g_painted.polylines);
    ui::ReleaseDC(view, dc);
    return;
  }
  // A drawing growing out of its picture is refitted with room to grow.
  ViewExtent extent = ExtentOf(drawing);
  PaintAll(view, client, rulers, same ? GrownExtent(g_painted.picture.Extent(), extent) : extent);
}

void Invalidate() {
  HWND view = State().view_window;
  if (view == nullptr || g_painted.invalidated == view) return;
  if (ui::InvalidateRect(view, nullptr, false)) g_painted.invalidated = view;
}

}  // namespace

LRESULT ViewProcedure(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_PAINT) PaintView(window);
  return 0;
}

void ViewDrawingGrew() { Invalidate(); }

void ViewDrawingCleared() {
  g_painted.clear_pending = true;
  Invalidate();
}

const ViewPicture& PaintedViewPicture() { return g_painted.picture; }

}  // namespace substitute

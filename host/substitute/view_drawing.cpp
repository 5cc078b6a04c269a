#include "host/substitute/view_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "tesout/polyarc_record.h"
#include "host/substitute/host_state.h"
#include "host/substitute/view_screen.h"

namespace substitute {
namespace {

constexpr std::size_t kMostPoints = 1u << 20;  // beyond this, drawings are dropped

std::vector<ViewPolyline> g_drawing;
std::size_t g_points = 0;
int g_style = 0;
int g_thickness = 0;
int g_thin = 0;

ViewPoint* NewPoints(std::size_t n) { return static_cast<ViewPoint*>(std::malloc(n * sizeof(ViewPoint))); }

int FlattenLine(double x1, double y1, double x2, double y2, void** points) {
  if (points == nullptr) return 0;
  ViewPoint* p = NewPoints(2);
  *points = p;
  if (p == nullptr) return 0;
  p[0] = {x1, y1};
  p[1] = {x2, y2};
  return 2;
}

// The points of the arc from a to b whose middle lies `bulge` cm off the
// chord's middle, on its left (seen from a) when bulge is positive: a
// point every 5 degrees, b last; a alone when a and b coincide.
void AddArc(ViewPoint a, ViewPoint b, double bulge, std::vector<ViewPoint>* out) {
  double dx = b.x - a.x, dy = b.y - a.y, chord = std::hypot(dx, dy);
  if (chord <= 0 || !std::isfinite(bulge) || bulge == 0) {
    out->push_back(b);
    return;
  }
  ViewPoint left{-dy / chord, dx / chord};
  ViewPoint middle{(a.x + b.x) / 2 + left.x * bulge, (a.y + b.y) / 2 + left.y * bulge};
  double radius = (chord * chord / 4 + bulge * bulge) / (2 * std::fabs(bulge));
  double side = bulge > 0 ? 1 : -1;
  ViewPoint centre{middle.x - left.x * side * radius, middle.y - left.y * side * radius};
  double start = std::atan2(a.y - centre.y, a.x - centre.x);
  auto turn = [&](ViewPoint p) {
    double t = std::atan2(p.y - centre.y, p.x - centre.x) - start;
    while (t < 0) t += 2 * M_PI;
    return t;
  };
  double to_end = turn(b), to_middle = turn(middle);
  double sweep = to_middle < to_end ? to_end : to_end - 2 * M_PI;  // through the middle
  int steps = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / (M_PI / 36))), 2, 720);
  for (int i = 1; i < steps; ++i) {
    double angle = start + sweep * i / steps;
    out->push_back(ViewPoint{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
  }
  out->push_back(b);
}

// The polyline's vertices, its arcs (vertices with a bulge, the arc's
// height over its chord in cm) as points along them.
int FlattenPolyarc(const void* record, void** points) {
  const auto* r = static_cast<const PolyarcRecord*>(record);
  if (points == nullptr) return 0;
  *points = nullptr;
  if (r == nullptr || r->List == nullptr || r->List->Vertices == nullptr || r->List->Count < 1 || r->List->Count > 4096) {
    return 0;
  }
  const PolyarcVertex* v = r->List->Vertices;
  std::vector<ViewPoint> path{{v[0].X, v[0].Y}};
  for (int i = 1; i < r->List->Count; ++i) AddArc(path.back(), ViewPoint{v[i].X, v[i].Y}, v[i - 1].Bulge, &path);
  ViewPoint* p = NewPoints(path.size());
  *points = p;
  if (p == nullptr) return 0;
  std::copy(path.begin(), path.end(), p);
  return static_cast<int>(path.size());
}

void ShowLinepath(const void* points, int count, int) {
  if (points == nullptr || count <= 0 || g_points + static_cast<std::size_t>(count) > kMostPoints) return;
  const auto* p = static_cast<const ViewPoint*>(points);
  g_drawing.push_back(ViewPolyline{std::vector<ViewPoint>(p, p + count), g_style, g_thickness, g_thin});
  g_points += static_cast<std::size_t>(count);
  ViewDrawingGrew();
}

int GetCurrentLineStyle() { return g_style; }
void SetCurrentLineStyle(int style) { g_style = style; }
int GetCurrentLineThickness() { return g_thickness; }
void SetCurrentLineThickness(int thickness) { g_thickness = thickness; }

int ViewSetting(const char* key) {
  const TesHostServices& t = State().table;
  return t.GetIntHarlund != nullptr ? t.GetIntHarlund("View", key, 0) : 0;
}

void GetRulerSize(int* horizontal_height, int* vertical_width) {
  if (horizontal_height != nullptr) *horizontal_height = ViewSetting("Ruler Height");
  if (vertical_width != nullptr) *vertical_width = ViewSetting("Ruler Width");
}
int IsVerticalRulerOnLeft() { return ViewSetting("Vertical Ruler Left") != 0 ? 1 : 0; }
int IsHorizontalRulerOnTop() { return ViewSetting("Horizontal Ruler Top") != 0 ? 1 : 0; }

}  // namespace

const std::vector<ViewPolyline>& ViewDrawing() { return g_drawing; }

void ClearViewDrawing() {
  g_drawing.clear();
  g_points = 0;
  ViewDrawingCleared();
}

void FillViewDrawing(TesHostServices& table) {
  ClearViewDrawing();
  g_style = 0;
  g_thickness = 0;
  g_thin = 0;
  table.flatten_line = FlattenLine;
  table.flatten_polyarc = FlattenPolyarc;
  table.show_linepath = ShowLinepath;
  table.GetCurrentLineStyle = GetCurrentLineStyle;
  table.SetCurrentLineStyle = SetCurrentLineStyle;
  table.GetCurrentLineThickness = GetCurrentLineThickness;
  table.SetCurrentLineThickness = SetCurrentLineThickness;
  table.thickline_off = &g_thin;
  table.GetRulerSize = GetRulerSize;
  table.IsVerticalRulerOnLeft = IsVerticalRulerOnLeft;
  table.IsHorizontalRulerOnTop = IsHorizontalRulerOnTop;
}

}  // namespace substitute

#include "host/substitute/view_drawing.h"

#include <cstdlib>
#include <vector>

#include "host/arc_chords.h"
#include "host/substitute/host_state.h"
#include "host/substitute/view_screen.h"

namespace substitute {
namespace {

constexpr std::size_t kMostPoints = 1u << 20;  // beyond this, drawings are dropped

std::vector<ViewPolyline> g_drawing;
// Equals the sum of the point counts in g_drawing, so the two change together.
std::size_t g_points = 0;
int g_style = 0;
int g_thickness = 0;
int g_thin = 0;

// The view takes the points flatten_polyarc hands out as they are.
static_assert(sizeof(ViewPoint) == sizeof(PolylinePoint) && offsetof(ViewPoint, y) == offsetof(PolylinePoint, y));

// Uses malloc because the block passes to the caller, and the table's SafeFree releases with
// std::free.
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

void ShowLinepath(const void* points, int count, int) {
  // A polyline that would pass the limit is dropped whole, yet a shorter one may still fit: with
  // 1,048,570 points held, 10 more are refused and 6 accepted.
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
  table.flatten_polyarc = FlattenPolylineRecord;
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

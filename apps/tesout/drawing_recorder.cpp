/*
 * Serves the library's drawing calls without a view: it hands out point lists for lines and arcs,
 * and keeps a copy of each polyline shown. InstallDrawingServices puts the functions into the host
 * table. The recording and the line settings are shared by the whole process; clearing drops the
 * recording but keeps the settings.
 */
#include "apps/tesout/drawing_recorder.h"

#include <cstdlib>

#include "generic/arc_record.h"

namespace {

// Counts the points of all polylines together since the last clear.
constexpr std::size_t kMaxRecordedPoints = 1 << 20;  // beyond this, drawings are dropped

std::vector<std::vector<RecordedPoint>> g_polylines;
std::size_t g_points = 0;
int g_style = 0;
int g_thickness = 1;
int g_thickline_off = 0;

// Point lists go to the library in memory it releases with SafeFree (free).
int FlattenLine(double x1, double y1, double x2, double y2, void** points) {
  auto* p = static_cast<RecordedPoint*>(std::malloc(2 * sizeof(RecordedPoint)));
  if (p == nullptr) return 0;
  p[0] = {x1, y1};
  p[1] = {x2, y2};
  *points = p;
  return 2;
}

// An arc becomes just its start, middle and end points, so it is drawn as two straight segments. A
// result of 0 leaves *points unset.
int FlattenPolyarc(const void* arc, void** points) {
  const auto* a = static_cast<const HostArcRecord*>(arc);
  auto* p = static_cast<RecordedPoint*>(std::malloc(3 * sizeof(RecordedPoint)));
  if (p == nullptr || a == nullptr) {
    std::free(p);
    return 0;
  }
  p[0] = {a->StartX, a->StartY};
  p[1] = {a->MidX, a->MidY};
  p[2] = {a->EndX, a->EndY};
  *points = p;
  return 3;
}

void ShowLinepath(const void* points, int count, int) {
  // A polyline that would pass the limit is dropped whole: with 1048570 points recorded, one of 10
  // is dropped while a later one of 6 still fits.
  if (points == nullptr || count <= 0 || g_points + static_cast<std::size_t>(count) > kMaxRecordedPoints) return;
  const auto* p = static_cast<const RecordedPoint*>(points);
  g_polylines.emplace_back(p, p + count);
  g_points += static_cast<std::size_t>(count);
}

int GetStyle() { return g_style; }
void SetStyle(int s) { g_style = s; }
int GetThickness() { return g_thickness; }
void SetThickness(int t) { g_thickness = t; }
void RulerSize(int* h, int* w) {
  if (h != nullptr) *h = 0;
  if (w != nullptr) *w = 0;
}
int No() { return 0; }

}  // namespace

void InstallDrawingServices(TesHostServices* t) {
  t->flatten_line = FlattenLine;
  t->flatten_polyarc = FlattenPolyarc;
  t->show_linepath = ShowLinepath;
  t->GetCurrentLineStyle = GetStyle;
  t->SetCurrentLineStyle = SetStyle;
  t->GetCurrentLineThickness = GetThickness;
  t->SetCurrentLineThickness = SetThickness;
  // The table gets the variable's address, not its value, so the variable must outlive the table.
  t->thickline_off = &g_thickline_off;
  t->GetRulerSize = RulerSize;
  t->IsVerticalRulerOnLeft = No;
  t->IsHorizontalRulerOnTop = No;
}

// This is the live list, so later drawing or a clear changes it; copy it to keep it.
const std::vector<std::vector<RecordedPoint>>& RecordedPolylines() { return g_polylines; }

void ClearRecordedDrawing() {
  g_polylines.clear();
  g_points = 0;
}

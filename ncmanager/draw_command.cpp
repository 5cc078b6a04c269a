#include "ncmanager/draw_command.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "generic/transform.h"
#include "host/host.h"
#include "tesout/polyarc_record.h"
#include "ncmanager/manager_state.h"

namespace {

constexpr double k = kCmPerMil;

// Copying the bytes avoids reading the block through a double pointer, which alignment and
// aliasing rules may forbid. Callers take 0 as no tool.
double ToolHead(const NcCommandRecord& r) {
  double d;
  std::memcpy(&d, r.ToolBlock, sizeof d);
  return d;
}

// Moves each colour channel the fraction l of the way to 220: a channel of 20 at l = 0.5 becomes
// 120. Channels above 220 get darker, and bits above the low 24 are dropped. l has to lie within 0
// to 1.
int32_t Fade(int32_t colour, double l) {
  int32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    int c = (colour >> shift) & 0xFF;
    int faded = static_cast<int>(c + l * (220 - c));
    out |= (faded & 0xFF) << shift;
  }
  return out;
}

// The host's line style, width and thin-line flag, restored when it goes.
class SavedPen {
 public:
  SavedPen() : style_(host::Services().GetCurrentLineStyle ? host::Services().GetCurrentLineStyle() : 0),
               width_(host::Services().GetCurrentLineThickness ? host::Services().GetCurrentLineThickness() : 0),
               thin_(host::Services().thickline_off ? *host::Services().thickline_off : 0) {}
  ~SavedPen() {
    const TesHostServices& h = host::Services();
    if (h.SetCurrentLineStyle) h.SetCurrentLineStyle(style_);
    if (h.SetCurrentLineThickness) h.SetCurrentLineThickness(width_);
    if (h.thickline_off) *h.thickline_off = thin_;
  }
  // The colour goes out through the host's line style, so restoring the style restores the colour
  // too. The width loses its fraction: 12.9 becomes 12.
  void Set(int32_t colour, double width, int thin) const {
    const TesHostServices& h = host::Services();
    if (h.SetCurrentLineStyle) h.SetCurrentLineStyle(colour);
    if (h.SetCurrentLineThickness) h.SetCurrentLineThickness(static_cast<int>(width));
    if (h.thickline_off) *h.thickline_off = thin;
  }

 private:
  int style_, width_, thin_;
};

double Diameter(double depth, const NcCommandRecord& r) {
  const TesHostServices& h = host::Services();
  return h.CTGetDiameterFromDepth ? h.CTGetDiameterFromDepth(depth, r.ToolBlock) : 0;
}

// Takes over the point list and releases it even when nothing is drawn, so callers must not touch
// it afterwards.
void Show(void* points, int count) {
  const TesHostServices& h = host::Services();
  if (points != nullptr && count > 0 && h.show_linepath) h.show_linepath(points, count, 0);
  host::SafeFree(points);
}

void DrawLine(NcCommandRecord* r) {
  NcManager* m = OpenManager();
  const TesHostServices& h = host::Services();
  NcDrawPoint a = ToDrawing(r->StartX, r->StartY), b = ToDrawing(r->EndX, r->EndY);
  void* points = nullptr;
  int count = h.flatten_line ? h.flatten_line(a.x, a.y, b.x, b.y, &points) : 0;
  bool editing = NcState().editing;
  int thin = r->PenState == 0 && !editing ? 1 : 0;
  // A missing or zero Z scale counts as 1, which keeps the depth division below valid.
  double z_scale = m != nullptr && m->scale_z != 0 ? m->scale_z : 1;
  // Declared before Show is called and alive until the function returns, so the old pen comes back
  // only after the line is drawn.
  SavedPen pen;
  pen.Set(LineColour(*r, editing, NcState().deepest_depth), Diameter(r->EndZ * k / z_scale, *r), thin);
  Show(points, count);
}

void DrawArc(NcCommandRecord* r) {
  const TesHostServices& h = host::Services();
  const bool upper_left = Transform().upperLeft != 0;
  NcDrawPoint s = ToDrawing(r->StartX, r->StartY), e = ToDrawing(r->EndX, r->EndY), mid = ToDrawing(r->MidX, r->MidY);
  // The bulge is the distance from the middle of the chord to the arc's middle point: (0,0), (2,0)
  // and middle (1,1) give 1. Its sign carries the direction: a sweep of 0 or more makes it
  // negative, and an upper-left origin flips it once more because mirroring y reverses the turn.
  double bulge = std::hypot((s.x + e.x) / 2 - mid.x, (s.y + e.y) / 2 - mid.y);
  if (upper_left) bulge = -bulge;
  if (r->Sweep >= 0) bulge = -bulge;
  auto* record = static_cast<PolyarcRecord*>(host::SafeMalloc(sizeof(PolyarcRecord)));
  auto* list = static_cast<PolyarcVertexList*>(host::SafeMalloc(sizeof(PolyarcVertexList)));
  auto* vertices = static_cast<PolyarcVertex*>(host::SafeMalloc(2 * sizeof(PolyarcVertex)));
  void* points = nullptr;
  int count = 0;
  // If an allocation fails, count stays 0, nothing is drawn, and the blocks that were obtained are
  // still released at the end.
  if (record != nullptr && list != nullptr && vertices != nullptr) {
    std::memset(record, 0, sizeof *record);
    std::memset(list, 0, sizeof *list);
    std::memset(vertices, 0, 2 * sizeof *vertices);
    record->One0 = 1.0;
    record->One24 = 1.0;
    record->One48 = 1;
    record->List = list;
    list->Count = 2;
    list->Vertices = vertices;
    vertices[0].X = s.x;
    vertices[0].Y = s.y;
    vertices[0].Bulge = bulge;
    vertices[1].X = e.x;
    vertices[1].Y = e.y;
    count = h.flatten_polyarc ? h.flatten_polyarc(record, &points) : 0;
  }
  bool editing = NcState().editing;
  if (ToolHead(*r) == 0) r->Color = kNcNoToolColour;
  int32_t colour = editing ? kNcEditingColour : r->Color;
  if (r->PenState == 0 && !editing) colour = kNcUpArcColour;
  SavedPen pen;
  pen.Set(colour, Diameter(r->EndZ, *r), 0);
  Show(points, count);
  host::SafeFree(vertices);
  host::SafeFree(list);
  host::SafeFree(record);
}

}  // namespace

// The manager's scale wins, then the transform's, then 1, so a zero never divides. With an
// upper-left origin y is mirrored in the page height, and the offset is negated first so that it
// still adds: height 30, scaled y 10 and offset 2 give 30 - (10 - 2) = 22.
NcDrawPoint ToDrawing(double x, double y) {
  const TransformState& t = Transform();
  NcManager* m = OpenManager();
  double sx = m != nullptr && m->scale_x != 0 ? m->scale_x : (t.scaleX != 0 ? t.scaleX : 1);
  double sy = m != nullptr && m->scale_y != 0 ? m->scale_y : (t.scaleY != 0 ? t.scaleY : 1);
  double offset_y = (t.currentYDbl + t.originYDbl) * k;
  NcDrawPoint p{x * k / sx + (t.currentXDbl + t.originXDbl) * k, y * k / sy + (t.upperLeft ? -offset_y : offset_y)};
  if (t.upperLeft) p.y = t.pageHeight - p.y;
  return p;
}

int32_t LineColour(const NcCommandRecord& r, bool editing, double deepest) {
  int32_t colour = ToolHead(r) == 0 ? kNcNoToolColour : r.Color;
  if (editing) return kNcEditingColour;
  // Shallow cuts are paler: with deepest 40, an EndZ of -30 fades by 1 - 0.75 = 0.25, and the full
  // depth keeps its colour. The clamp covers depths beyond deepest.
  if (r.PenState == 2 && deepest != 0) colour = Fade(colour, std::clamp(1 - std::fabs(r.EndZ) / deepest, 0.0, 1.0));
  return colour;
}

// Null and other kinds are ignored. The arc test relies on the arc kinds being numbered
// consecutively, so a kind inserted between them would be drawn as an arc.
void DrawCommand(NcCommandRecord* record) {
  if (record == nullptr) return;
  if (record->Kind == kNcLine || record->Kind == kNcLine3d) {
    if (ToolHead(*record) == 0) record->Color = kNcNoToolColour;
    DrawLine(record);
  } else if (record->Kind >= kNcArcCCW && record->Kind <= kNcRelArc) {
    DrawArc(record);
  }
}

void DrawCommandInView(NcCommandRecord* record) {
  HWND window = host::GetWindowHandle(2);
  // The push and the pop must stay paired around the drawing, with no early return between them.
  host::PushHandles(window, 0);
  DrawCommand(record);
  host::PopHandles(1);
}

// The job loop and the drawing services. The library's host owns the design;
// this host has none, so until the tesout program installs its own job loop
// (InstallTable) a job reports that no design is loaded, and the drawing
// services are harmless and report nothing.
#include <cstring>

#include "host/substitute/host_state.h"
#include "host/substitute/translation.h"
#include "platform/ui/message_box.h"

namespace substitute {
namespace {

// Room for any layer index a caller could take from GetPaletteSize (0).
int32_t g_no_palette[256] = {};
int g_thickline_off = 0;
int g_line_style = 0;
int g_line_thickness = 0;

int cut(HWND window, HINSTANCE instance, int mode, int reserved) {
  std::string text = Translate("(*v*)No design is loaded.");
  ui::MessageBox(State().main_window, text.c_str(), "Tesmira", MB_OK | MB_ICONINFORMATION);
  return 0;
}

int GetPaletteSize() { return 0; }
const int32_t* Get_Used_Palette() { return g_no_palette; }
int32_t Get_Layer_Depth(int layer) { return 0; }
void GetTheLayerData(void* record132, int layer) {
  if (record132 != nullptr) std::memset(record132, 0, 132);
}
void SetTheLayerData(const void* record132, int layer) {}
void SetDepthSelected(double depth, int flag) {}
int Find_Objects_BBox(int cut_area, int32_t rectangle[4]) {
  if (rectangle != nullptr) std::memset(rectangle, 0, 4 * sizeof(int32_t));
  return 0;
}
void ResetFlatBed() {}
void PaintFigure(HDC dc, int left, int top, int right, int bottom, int marked, int reserved, int layer) {}
int flatten_line(double x1, double y1, double x2, double y2, void** points) {
  if (points != nullptr) *points = nullptr;
  return 0;
}
int flatten_polyarc(const void* arc, void** points) {
  if (points != nullptr) *points = nullptr;
  return 0;
}
void show_linepath(const void* points, int count, int flag) {}
int GetCurrentLineStyle() { return g_line_style; }
void SetCurrentLineStyle(int style) { g_line_style = style; }
int GetCurrentLineThickness() { return g_line_thickness; }
void SetCurrentLineThickness(int thickness) { g_line_thickness = thickness; }
double CTGetDiameterFromDepth(double depth, const void* tool_block) { return 0.0; }
void GetRulerSize(int* horizontal_height, int* vertical_width) {
  if (horizontal_height != nullptr) *horizontal_height = 0;
  if (vertical_width != nullptr) *vertical_width = 0;
}
int IsVerticalRulerOnLeft() { return 0; }
int IsHorizontalRulerOnTop() { return 0; }

}  // namespace

void FillDrawingServices(TesHostServices& table) {
  g_line_style = 0;
  g_line_thickness = 0;
  g_thickline_off = 0;
  table.cut = cut;
  table.GetPaletteSize = GetPaletteSize;
  table.Get_Used_Palette = Get_Used_Palette;
  table.Get_Layer_Depth = Get_Layer_Depth;
  table.GetTheLayerData = GetTheLayerData;
  table.SetTheLayerData = SetTheLayerData;
  table.SetDepthSelected = SetDepthSelected;
  table.Find_Objects_BBox = Find_Objects_BBox;
  table.ResetFlatBed = ResetFlatBed;
  table.PaintFigure = PaintFigure;
  table.flatten_line = flatten_line;
  table.flatten_polyarc = flatten_polyarc;
  table.show_linepath = show_linepath;
  table.GetCurrentLineStyle = GetCurrentLineStyle;
  table.SetCurrentLineStyle = SetCurrentLineStyle;
  table.GetCurrentLineThickness = GetCurrentLineThickness;
  table.SetCurrentLineThickness = SetCurrentLineThickness;
  table.thickline_off = &g_thickline_off;
  table.CTGetDiameterFromDepth = CTGetDiameterFromDepth;
  table.GetRulerSize = GetRulerSize;
  table.IsVerticalRulerOnLeft = IsVerticalRulerOnLeft;
  table.IsHorizontalRulerOnTop = IsHorizontalRulerOnTop;
}

}  // namespace substitute

// The job loop and the design's services. The library's host owns the
// design; this host has none, so until the tesout program installs its own
// job loop (InstallTable) a job reports that no design is loaded, and the
// layer and palette services report nothing. Drawing into the view is the
// view's (view_drawing.h).
#include <cstring>

#include "host/substitute/host_state.h"
#include "host/substitute/translation.h"
#include "platform/ui/message_box.h"

namespace substitute {
namespace {

// Room for any layer index a caller could take from GetPaletteSize (0).
int32_t g_no_palette[256] = {};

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
double CTGetDiameterFromDepth(double depth, const void* tool_block) { return 0.0; }

}  // namespace

void FillDrawingServices(TesHostServices& table) {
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
  table.CTGetDiameterFromDepth = CTGetDiameterFromDepth;
}

}  // namespace substitute

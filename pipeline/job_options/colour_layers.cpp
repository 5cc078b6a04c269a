#include "pipeline/job_options/colour_layers.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "host/substitute/substitute_host.h"
#include "tesout/dialogs.h"

namespace {

constexpr double kMilsPerCm = 393.7;
constexpr int kLayerRecordBytes = 132;
constexpr int kLayerDepthWord = 4;

struct LayerServices {
  ReworkedJob* job = nullptr;
  std::vector<int32_t> used;  // by layer index: 1 used, 0 not
  std::vector<int32_t> shown;   // by layer index: the depth the dialog showed (mils)
  std::vector<int32_t> chosen;  // by layer index: the depth it wrote back (mils), -1 none
};
LayerServices g_layers;

int32_t DepthMils(int layer) { return static_cast<int32_t>(std::lround(g_layers.job->LayerDepth(layer) * kMilsPerCm)); }
bool Known(int layer) { return layer >= 0 && layer < static_cast<int>(g_layers.used.size()); }

int GetPaletteSize() { return static_cast<int>(g_layers.used.size()) - 1; }
const int32_t* Get_Used_Palette() { return g_layers.used.data(); }
int32_t Get_Layer_Depth(int layer) {
  if (!Known(layer)) return 0;
  return g_layers.shown[layer] = DepthMils(layer);
}
void GetTheLayerData(void* record, int layer) {
  if (record == nullptr) return;
  std::memset(record, 0, kLayerRecordBytes);
  int32_t depth = Known(layer) ? DepthMils(layer) : 0;
  std::memcpy(static_cast<char*>(record) + kLayerDepthWord * 4, &depth, 4);
}
void SetTheLayerData(const void* record, int layer) {
  if (record == nullptr || !Known(layer)) return;
  std::memcpy(&g_layers.chosen[layer], static_cast<const char*>(record) + kLayerDepthWord * 4, 4);
}

}  // namespace

bool ChooseNextLayer(ReworkedJob* job, int* layer, std::string* error) {
  std::vector<int> layers = job->layers();
  if (layers.empty()) return false;
  g_layers = LayerServices{};
  g_layers.job = job;
  g_layers.used.assign(static_cast<std::size_t>(layers.back()) + 1, 0);
  for (int l : layers) g_layers.used[l] = 1;
  g_layers.shown.assign(g_layers.used.size(), 0);
  g_layers.chosen.assign(g_layers.used.size(), -1);

  TesHostServices saved = substitute::InstalledTable();
  TesHostServices table = saved;
  table.GetPaletteSize = GetPaletteSize;
  table.Get_Used_Palette = Get_Used_Palette;
  table.Get_Layer_Depth = Get_Layer_Depth;
  table.GetTheLayerData = GetTheLayerData;
  table.SetTheLayerData = SetTheLayerData;
  substitute::InstallTable(table);
  int32_t word = *layer;
  intptr_t result = TesCutColorDialog(&word);
  substitute::InstallTable(saved);
  if (result < 0) *error = "the Cut by Color dialog could not be shown";
  if (result != 1 || !Known(word) || g_layers.used[word] == 0) return false;
  *layer = word;
  job->SetRegistrationMarks(Cut_Reg_Mark() != 0);
  // The depth as the dialog wrote it back; one unchanged but for its trip
  // through the dialog's text keeps the design's exact depth.
  int32_t chosen = g_layers.chosen[word];
  if (chosen >= 0 && chosen != DepthMils(word)) job->SetLayerDepth(word, chosen / kMilsPerCm);
  return true;
}

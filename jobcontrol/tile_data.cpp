#include "jobcontrol/tile_data.h"

#include "host/messages.h"
#include "generic/null_argument.h"
#include "host/host.h"
#include "generic/scan_ints.h"

namespace {
TileData g_tile_data{};
}

TileData& ModuleTileData() { return g_tile_data; }

extern "C" int TES_API LoadTileData(TileData* record) {
  if (NullArgument("LoadTileData", {record})) return 0;
  char text[201];
  host::GetStringDevice("setup", "tile", text, sizeof text);
  // Scanning into the record as plain words relies on TileData being eight adjacent int32_t fields
  // without padding.
  int32_t* words = reinterpret_cast<int32_t*>(record);
  int n = ScanCommaInts(text, words, 8);
  if (n < 8) {
    ReportMessage(kMessageNotification, "(*v*)Using Default Tile Data");
    return 0;
  }
  return 1;
}

int WriteTileData(int32_t cut_horizontal, int32_t cut_vertical, int32_t stack, int32_t pause,
                  int32_t vertical_overlap, int32_t horizontal_overlap, int32_t horizontal_spacing,
                  int32_t vertical_spacing) {
  const int32_t values[8] = {cut_horizontal,   cut_vertical,       stack,              pause,
                             vertical_overlap, horizontal_overlap, horizontal_spacing, vertical_spacing};
  char text[201];
  FormatCommaInts(values, 8, text, sizeof text);
  return host::WriteStringDevice("setup", "tile", text);
}

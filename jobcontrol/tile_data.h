// Tile settings that steer the host's tiling loop, stored per device as
// device ini [setup] "tile".
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/tes_api.h"

// Eight signed 32-bit words; lengths in thousandths of an inch.
struct TileData {
  int32_t cut_horizontal_edges;  // 0/1
  int32_t cut_vertical_edges;    // 0/1
  int32_t stack_tiles;           // 0/1
  int32_t pause;                 // 0/1: pause between tiles
  int32_t vertical_overlap;
  int32_t horizontal_overlap;
  int32_t horizontal_spacing;
  int32_t vertical_spacing;
};
static_assert(sizeof(TileData) == 32);
static_assert(offsetof(TileData, vertical_overlap) == 16);
static_assert(offsetof(TileData, vertical_spacing) == 28);

// The record the Tiling dialog works on; all zeros until loaded.
TileData& ModuleTileData();

// Reads [setup] "tile" into record. 1 when all eight values were read; else
// the notification "(*v*)Using Default Tile Data", 0, and the fields not read
// keep their contents.
TES_EXPORT int TES_API LoadTileData(TileData* record);

// Stores the eight values as [setup] "tile"; the host's write result.
int WriteTileData(int32_t cut_horizontal, int32_t cut_vertical, int32_t stack, int32_t pause,
                  int32_t vertical_overlap, int32_t horizontal_overlap, int32_t horizontal_spacing,
                  int32_t vertical_spacing);

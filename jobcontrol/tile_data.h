// The tile data record (tesout/tile_data.h) as the device ini stores it, and
// the copy the Tiling dialog works on: loading and storing [setup] "tile".
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/tile_data.h"
#include "tesout/job.h"

// The record the Tiling dialog works on; all zeros until loaded.
TileData& ModuleTileData();

// Stores the eight values as [setup] "tile"; the host's write result.
int WriteTileData(int32_t cut_horizontal, int32_t cut_vertical, int32_t stack, int32_t pause,
                  int32_t vertical_overlap, int32_t horizontal_overlap, int32_t horizontal_spacing,
                  int32_t vertical_spacing);

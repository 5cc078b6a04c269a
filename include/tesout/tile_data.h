// The tile data record: the tile settings that steer the host's tiling
// loop, stored per device as device ini [setup] "tile". 32 bytes of
// little-endian 32-bit words, fixed layout.
#pragma once

#include <cstddef>
#include <cstdint>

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

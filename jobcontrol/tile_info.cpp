/*
 * Keeps one block in a file-wide pointer, so copies in or out do nothing before InitTileInfoData
 * or after FreeTileInfoData.
 */
#include "jobcontrol/tile_info.h"

#include <cstring>

#include "host/host.h"

namespace {
void* block = nullptr;
}  // namespace

void* TileInfoBlock() { return block; }

int InitTileInfoData(void) {
  // A second initialisation reuses the block instead of losing it.
  if (!block) block = host::SafeMalloc(kTileInfoSize);
  // A repeated call clears the contents too; a failed allocation still returns 0.
  if (block) std::memset(block, 0, kTileInfoSize);
  return 0;
}

void FreeTileInfoData(void) {
  if (block) host::SafeFree(block);
  block = nullptr;
}

void GetTileInfo(void* destination) {
  if (block && destination) std::memcpy(destination, block, kTileInfoSize);
}

void SetTileInfo(const void* source) {
  if (block && source) std::memcpy(block, source, kTileInfoSize);
}

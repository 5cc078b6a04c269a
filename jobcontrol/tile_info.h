// The tile information block: 4136 bytes that the library keeps for the
// host between InitTileInfoData and FreeTileInfoData. Its contents are the
// host's; the library only stores and returns them whole.
#pragma once

#include <cstddef>

#include "tesout/tes_api.h"

inline constexpr std::size_t kTileInfoSize = 4136;

// Allocates the block through the host's SafeMalloc (an existing block is
// kept) and fills it with zeros. Returns 0.
TES_EXPORT int TES_API InitTileInfoData(void);
// Releases the block with SafeFree and forgets it.
TES_EXPORT void TES_API FreeTileInfoData(void);
// Copies the whole block to `destination` (4136 bytes); nothing without a block.
TES_EXPORT void TES_API GetTileInfo(void* destination);
// Copies `source` (4136 bytes) into the block; nothing without a block.
TES_EXPORT void TES_API SetTileInfo(const void* source);

// The block, or null when none is allocated.
void* TileInfoBlock();

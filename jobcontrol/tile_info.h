// The tile information block: 4136 bytes that the library keeps for the
// host between InitTileInfoData and FreeTileInfoData. Its contents are the
// host's; the library only stores and returns them whole.
#pragma once

#include <cstddef>

#include "tesout/tes_api.h"
#include "tesout/job.h"

inline constexpr std::size_t kTileInfoSize = 4136;

// The block, or null when none is allocated.
void* TileInfoBlock();

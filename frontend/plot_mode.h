// The two mode switches of a job: curve/line plot mode (applied lazily
// before the next pen-down move) and 3-D mode.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"

// Stores the requested plot mode (0 line mode, 1 curve mode); nothing is
// sent here. Returns the mode.
TES_EXPORT int TES_API DEV_SetPlotMode(int32_t mode);

// Switches 3-D mode (1 on, 0 off): brings a depth above 0 back to 0 first,
// calls the _Set3dMode slot and restarts the 3-D depth tracks. Returns the
// slot's result.
TES_EXPORT int TES_API DEV_Set3dMode(int32_t mode);

// Pounce: a cut broken into a dashed pattern of cut segments and lifted
// gaps. The pattern carries over from one cut to the next; a lifted move
// restarts it with a full cut segment.
#pragma once

#include <cstdint>

#include "platform/tes_api.h"

// Integer family: one relative cut (plotter units) as dashes, through
// DEV_MovePlotterlong. Returns the last movement primitive's result.
TES_EXPORT int TES_API do_pounce(int32_t dx, int32_t dy, int32_t w);
// Double family: the same without truncation, through DEV_MovePlotterDbl.
TES_EXPORT int TES_API do_pounceDbl(double dx, double dy, int32_t w);

// Starts the pattern afresh: the next segment cuts a full cut length.
void RestartPounce();

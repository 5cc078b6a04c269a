// The plot-head data record (tesout/plot_head_data.h) as the device ini
// stores it: in the device ini of the device selected at the time of the
// call.
#pragma once

#include <cstdint>

#include "platform/tes_api.h"
#include "tesout/plot_head_data.h"

// Fills words 3-7 and 9 from the device ini. Returns 1 when [Setup]
// "setupplot" held two numbers, else 0 (end point 307 and origin 536 then).
// A port outside 0..7 loads as 1.
TES_EXPORT int TES_API LoadPlotHeadData(PlotHeadData* record);

// Writes the stored form of words 3-7 and 9 to the device ini.
void StorePlotHeadData(const PlotHeadData& record);

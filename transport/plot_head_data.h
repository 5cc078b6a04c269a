// The plot-head data record (tesout/plot_head_data.h) as the device ini
// stores it: in the device ini of the device selected at the time of the
// call.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/plot_head_data.h"
#include "tesout/output.h"

// Writes the stored form of words 3-7 and 9 to the device ini.
void StorePlotHeadData(const PlotHeadData& record);

// The cut data record (tesout/cut_data.h) as the device ini stores it: its
// defaults, loading and storing device ini [setup] "cut".
#pragma once

#include <cstdint>

#include "platform/tes_api.h"
#include "tesout/cut_data.h"

// The record as the defaults give it (copies 1, stack size 1, smoothing 369,
// cut area 372, fill flags 10, the rest 0).
CutData DefaultCutData();

// Reads device ini [setup] "cut" into the record: 24 values fill it, exactly
// 23 fill the first 23 and clear jog, fewer give the defaults. Returns the
// number of values read, -1 when the text is empty.
TES_EXPORT int TES_API LoadCutData(CutData* record);
// Stores the record as device ini [setup] "cut"; the host's write result.
TES_EXPORT int TES_API WriteCutData(const CutData* record);

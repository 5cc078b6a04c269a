// The cut data record (tesout/cut_data.h) as the device ini stores it: its
// defaults, loading and storing device ini [setup] "cut".
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/cut_data.h"
#include "tesout/job.h"

// The record as the defaults give it (copies 1, stack size 1, smoothing 369,
// cut area 372, fill flags 10, the rest 0).
CutData DefaultCutData();


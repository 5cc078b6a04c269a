// Pen changes of multi-pen plotters. A pen change is deferred: the pen
// pause and the _ChangePen slot follow at the next pen-down move.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"

// Makes `pen` the requested pen; b is ignored. Returns the pen.
TES_EXPORT int TES_API DEV_ChangePen(int32_t pen, int32_t b);

// Depth changes (routers and engravers) and the Z surface. Depths are Z
// units ("ZRes" per inch), positive downwards, relative to the surface.
// A depth request is deferred: it is carried out before the next pen-down
// move (frontend/movement.h).
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"

// Records a depth request of `depth` cm and pauses for it (kind 4) when it
// differs from the current depth. Does nothing for tool kinds below 4.
// a and b are ignored.
TES_EXPORT void TES_API DEV_ChangeDepthCm(int32_t a, int32_t b, double depth);

// Changes the depth now through the _ChangeDepth slot (a, b passed on) and
// makes it the current depth; nothing when it is the current depth or the
// tool kind is 4 or less. Returns the slot's result, else 0.
TES_EXPORT int TES_API DEV_ChangeDepth(int32_t a, int32_t b, int32_t depth);
TES_EXPORT int TES_API DEV_ChangeDepthDbl(int32_t a, int32_t b, double depth);

// The Z surface grows by d cm (subtracted from long depth requests, applied
// once to the next long 3-D move).
TES_EXPORT void TES_API SetZSurface(double d);
// The Z surface becomes 0; the argument is ignored.
TES_EXPORT void TES_API ResetZSurface(double ignored);

// Converts cm to Z units: "ZRes" × cm / 2.54.
double CmToZUnits(double cm);

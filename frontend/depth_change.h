// Depth changes (routers and engravers) and the Z surface. Depths are Z
// units ("ZRes" per inch), positive downwards, relative to the surface.
// A depth request is deferred: it is carried out before the next pen-down
// move (frontend/movement.h).
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/job.h"

// Converts cm to Z units: "ZRes" × cm / 2.54.
double CmToZUnits(double cm);

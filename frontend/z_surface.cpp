/*
 * Setting adds to the shared Z surface offset; resetting ignores its argument.
 */
#include "frontend/depth_change.h"
#include "frontend/driver_state.h"

void TES_API SetZSurface(double d) { State().z_surface += d; }

void TES_API ResetZSurface(double) { State().z_surface = 0.0; }

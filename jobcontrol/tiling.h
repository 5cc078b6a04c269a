// Tiling: the operations the host's tiling loop calls per strip and per tile
// of a job larger than the media, and the device's tile commands.
//
// Positions are world coordinates in mils through the transform
// (generic/transform.h); lifted moves and cuts go out with sendxyNoW, so
// CalculateW, pounce, matte cutting and vector splitting apply to them.
// Arguments named "unused" are part of the interface but not read.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/job.h"

// True when DEV_tile_plotter moves the media: the driver library's own
// _tile_plotter@4 slot, or the generic driver's Tile template. Without it a
// tile can only be cut on media the operator puts in place.
bool HasMediaAdvance();

// The last advance handed to DEV_tile_plotter since the library was loaded
// (0 before any); the job end gives it to its templates.
int32_t LastTileAdvance();

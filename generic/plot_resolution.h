// Start of a job's transform: the resolution, per-axis scales, pounce
// lengths and the move limits, read from the device ini.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"

// Loads scales and limits for a job: resolution in units per inch, pounce
// switch and the pounce cut and gap lengths in mils (stored in plotter units,
// at least 1). Reads [setup] "MaxArcRadius", "scale", "MaxZ",
// "MatteCutLength", "MatteLimit", "MinArcLength", "CalculateW", "MaxVector",
// "MaxUpVector", and the work-diameter correction ([MoveControl]
// "MoveCDiameter", "EvenScalePoint", [Setup] "Cut", [setup] "move<n>").
// Clears the base offset and fixes it. Returns 1.
TES_EXPORT int TES_API SetPlotResol(int32_t resolution, int32_t pounceOn, int32_t pounceCutLength,
                                    int32_t pounceGapLength);

// Axis scales (units per mil) from a "scale" text of up to three
// comma-separated resolutions; axes without a value keep theirs.
void ApplyScaleText(const char* text, double* scaleX, double* scaleY, double* scaleZ);

// Factor for the X scale of a machine that turns the work: EvenScalePoint /
// work diameter, from the 13 move settings in `moveText`, the position
// `diameterIndex` (1-12) and `evenScalePoint` (thousandths). 1.0 when the
// correction does not apply.
double WorkDiameterFactor(const char* moveText, int diameterIndex, int evenScalePoint);

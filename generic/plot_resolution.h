// Start of a job's transform: the resolution, per-axis scales, pounce
// lengths and the move limits, read from the device ini.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/job.h"

// Axis scales (units per mil) from a "scale" text of up to three
// comma-separated resolutions; axes without a value keep theirs.
void ApplyScaleText(const char* text, double* scaleX, double* scaleY, double* scaleZ);

// Factor for the X scale of a machine that turns the work: EvenScalePoint /
// work diameter, from the 13 move settings in `moveText`, the position
// `diameterIndex` (1-12) and `evenScalePoint` (thousandths). 1.0 when the
// correction does not apply.
double WorkDiameterFactor(const char* moveText, int diameterIndex, int evenScalePoint);

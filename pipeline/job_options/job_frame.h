// What the job adds around the design: the weed border, a rectangle the
// weed margin outside the objects, which the weeding starts from, and the
// registration marks, three crosses outside it at the lower-left,
// lower-right and upper-left corners, which line up the layers of a job
// cut colour by colour (each layer cuts them again at the same place).
#pragma once

#include <vector>

#include "pipeline/design_bounds.h"
#include "pipeline/job_options/job_design.h"

inline constexpr double kMarkArmCm = 0.5;   // a cross's half width
inline constexpr double kMarkGapCm = 1.0;   // from the border (or the objects) to a cross's centre

// The weed border around bounds, margin_cm outside; closed, counter-clockwise
// from its lower-left corner.
JobPath WeedBorder(const DesignBounds& bounds, double margin_cm);

// The registration marks for objects of `bounds` with a weed margin (0 for
// none): two lines per cross.
std::vector<JobPath> RegistrationMarks(const DesignBounds& bounds, double margin_cm);

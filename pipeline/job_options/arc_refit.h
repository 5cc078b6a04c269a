// Arcs found again in a path of short lines (a curve after offsetting):
// runs of points that lie on one circle within a tolerance become one arc,
// so a device that cuts arcs gets arcs and not hundreds of lines.
#pragma once

#include <vector>

#include "pipeline/job_options/job_design.h"

// The path through points (points[0] its start) with every run of at least
// four points within tolerance (cm) of one circle, turning one way and
// sweeping at most half a turn, as an arc. Lines stay lines.
JobPath RefitArcs(const std::vector<Point2>& points, double tolerance_cm, long line);

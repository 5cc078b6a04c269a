// Outside offsets of a design's closed shapes by Clipper (what the job
// uses) and by Boost.Geometry's buffer, for the job options' benchmark: the
// same area in, the time each takes and how far apart their outlines lie.
#pragma once

#include <string>
#include <vector>

#include "pipeline/job_options/job_design.h"

struct OffsetComparison {
  std::size_t shapes = 0;         // outlines and counters offset
  std::size_t clipper_points = 0, boost_points = 0;
  double clipper_ms = 0, boost_ms = 0;  // the median of the rounds
  double apart_mm = 0;            // the largest distance from either outline to the other (at most 0.5)
};

// The closed 2-D paths of all blocks of the design.
std::vector<JobPath> ClosedPaths(const JobDesign& design);

// Offsets the shapes by radius_cm both ways, `rounds` times each, in turn.
OffsetComparison CompareOffsets(const std::vector<JobPath>& closed, double radius_cm, int rounds);

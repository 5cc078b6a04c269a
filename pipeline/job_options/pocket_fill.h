// Pocket fill: clearing the area the tool's centre may reach (the shape
// already offset inward by the tool's radius) in rings or sweeps a step
// apart, so that no material is left between them.
#pragma once

#include <polyclipping/clipper.hpp>

#include <vector>

#include "pipeline/job_options/job_design.h"
#include "pipeline/job_options/tool_path.h"

// The paths that clear `reach` (the tool centre's area) with spec's
// fill style: 1 S-sweep and 2 line sweep (lines at the fill angle, a step
// apart, then the outline ring; S-sweep turns every other line round),
// 3, 5 and 7 rings from the outline inward, 4 and 6 from the middle
// outward; 0 the outline ring alone.
std::vector<JobPath> PocketFill(const ClipperLib::Paths& reach, const ToolPathSpec& spec);

// Router tool paths around the closed shapes of a block of paths: on the
// line, outside or inside by the tool's radius (the tool's edge on the
// outline), or a pocket cleared inside. Shapes are read as areas with the
// even-odd rule, so a letter's counter is a hole: an inside cut keeps the
// counter standing, an outside cut goes round it inside the counter.
// Offsetting is Clipper's (libpolyclipping).
#pragma once

#include <polyclipping/clipper.hpp>

#include <string>
#include <vector>

#include "pipeline/job_options/job_design.h"
#include "pipeline/job_options/job_settings.h"

struct ToolPathSpec {
  ToolPathMode mode = ToolPathMode::OnLine;
  double radius_cm = 0;           // the tool's radius plus the routing gap
  double step_cm = 0;             // pocket: from one ring or line to the next
  int fill_style = 5;             // pocket: the routing record's fill style
  double fill_angle_deg = 0;      // pocket sweeps: the lines' angle
  bool reverse = false;           // cut the rings the other way round
  double curve_tolerance_cm = 0.0001;  // how finely curves are followed
};

// The tool paths for the closed 2-D paths of `paths` (others are kept as
// they are, cut on the line). False with *error when the tool does not fit
// a shape or one of its counters (nothing of it could be cut as drawn).
bool MakeToolPaths(const std::vector<JobPath>& paths, const ToolPathSpec& spec, std::vector<JobPath>* out,
                   std::string* error);

// Closed rings (Clipper's points) as paths, arcs refitted, in spec's
// direction.
std::vector<JobPath> RingPaths(const ClipperLib::Paths& rings, const ToolPathSpec& spec);

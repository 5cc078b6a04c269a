// A drag knife's blade tip trails the point the cutter is told to go to by
// the blade offset. So that the tip follows the design, each line is
// commanded the offset ahead of the tip, and at a corner sharper than a
// threshold the commanded point swivels round the corner on a circle of the
// offset's radius, turning the blade before the next line. A closed shape
// is cut past its start by the overcut, so it comes free of the material.
#pragma once

#include <vector>

#include "pipeline/job_options/job_design.h"

struct KnifeSpec {
  double offset_cm = 0;         // the blade's trail
  double overcut_cm = 0;        // closed shapes: cut this far past the start
  double swivel_degrees = 10;   // a corner turning more than this swivels
  double tolerance_cm = 0.0025; // curves in lines of at most this chord error
};

// The commanded path of a knife whose tip is to follow `path` (lines and
// arcs; 3-D lines by their XY). With no offset the path comes back in lines,
// with the overcut added.
JobPath KnifePath(const JobPath& path, const KnifeSpec& spec);

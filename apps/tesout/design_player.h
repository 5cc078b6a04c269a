// Second pass over a design: every command becomes a call of the library's
// world primitives and change requests, placed on the media by the host.
#pragma once

#include <string>
#include <vector>

#include "apps/tesout/arc_geometry.h"
#include "apps/tesout/design_bounds.h"

struct Placement {
  double offset_x = 0, offset_y = 0;  // cm added after mirroring and swapping
  bool mirror = false;                // mirror X within the design's extent
  bool swap_axes = false;             // exchange X and Y
  // The device draws arcs itself (the job's "ARC Support" row); otherwise the
  // host draws every arc in lines.
  bool device_arcs = false;
  // Only what lies inside this rectangle is drawn (world cm), when clip is set.
  bool clip = false;
  double clip_x0 = 0, clip_y0 = 0, clip_x1 = 0, clip_y1 = 0;
};

struct PlayStats {
  long commands = 0;
  long arcs_flattened = 0;
  bool aborted = false;
};

// Reads the design again and plays it with the placement. Stops early when
// the abort flag is set. progress is called every few thousand commands.
bool PlayDesign(const std::string& path, const DesignBounds& bounds, const Placement& placement,
                PlayStats* stats, std::string* error, void (*progress)(long commands) = nullptr);

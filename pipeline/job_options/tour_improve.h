// Shortening the pen-up travel of an order of paths after the nearest sort:
// runs of up to three paths are moved to where they join their nearest
// neighbours (Or-opt), entered from either end where a path may be cut
// backwards, and stretches of the order are cut backwards (2-opt), never
// so that a path is cut after one that holds it. The work is bounded by a
// count of steps, not by time, so that the result never depends on the
// machine's speed.
#pragma once

#include <cstdint>
#include <vector>

#include "pipeline/arc_geometry.h"

struct TourPath {
  Point2 start, end;        // a closed path ends where it starts
  bool reversible = false;  // may be cut from its end (an open 2-D path)
};

struct Tour {
  std::vector<int> order;    // indices of the paths in cutting order
  std::vector<char> flipped; // by path index: cut from its end
};

// Improves *tour, which starts at `from`. holders[i] are the paths that must
// be cut after path i. Stops after about `work` steps (a few per path is
// plenty; the improvement is then small).
void ImproveTour(const std::vector<TourPath>& paths, const std::vector<std::vector<int>>& holders, Point2 from,
                 int64_t work, Tour* tour);

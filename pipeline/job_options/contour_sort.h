// The order paths are cut in: nearest first (an open path may be cut from
// either end), horizontally or vertically; a closed path that stands inside
// another is always cut before it, so a letter's counter is cut while the
// letter still holds to the material.
#pragma once

#include <cstdint>
#include <vector>

#include "pipeline/job_options/job_design.h"

// Orders paths by the sort flags (horizontal, vertical, else nearest),
// starting from `from` (cm). Open paths may be reversed.
void SortPaths(std::vector<JobPath>* paths, int32_t sort_flags, Point2 from);

// The pen-up travel (cm) from `from` through the paths in their order.
double TravelLength(const std::vector<JobPath>& paths, Point2 from);

// The plain greedy order: always the nearest path start next, ends never
// swapped, nothing held back. For comparison with SortPaths.
void GreedyNearestOrder(std::vector<JobPath>* paths, Point2 from);

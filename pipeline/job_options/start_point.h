// Where a closed shape is entered: the Plot dialog's object start point
// (current: where the design starts it; bottom, top, left, right: its
// lowest, highest, leftmost or rightmost corner).
#pragma once

#include "pipeline/job_options/job_design.h"
#include "pipeline/job_options/job_settings.h"

// The closed 2-D path started again at the corner the start point names
// (ties go to the leftmost, then the lowest); others are left as they are.
void MoveStartPoint(JobPath* path, StartPoint where);

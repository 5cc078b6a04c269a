// Cut by colour: before each layer the Cut by Color dialog asks which
// layer comes next (and its depth, and whether registration marks are
// cut). While it runs, the host's palette and layer services answer from
// the job's own layers: the used palette, each layer's depth, its record.
#pragma once

#include <string>

#include "pipeline/job_options/job_rework.h"

// Runs the dialog on the job's layers with *layer as the current one. True
// with *layer the chosen one (its depth from the dialog set on the job);
// false when the user leaves with Exit, or with *error when the dialog
// could not be shown.
bool ChooseNextLayer(ReworkedJob* job, int* layer, std::string* error);

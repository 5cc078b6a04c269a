// `tesout plot --dialog`: the Plot dialog before the job, on the device's
// stored cut data; the job then runs with the record the user filled.
#pragma once

#include <string>

#include "tesout/job_record.h"
#include "tesout/job.h"

// Runs the Plot dialog on *cut. On OK the driver and the pen data are loaded
// again (the dialog may have changed the device, the tool or the move
// control values) and true is returned; on Cancel false with *error.
bool RunPlotDialog(CutData* cut, JobRecord* job, std::string* error);

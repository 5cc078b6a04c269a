// What the output channel takes from the subsystems around it: the abort
// flag, the serial layer and abort dialog, and the job's end.
#pragma once

#include "frontend/driver_loader.h"
#include "frontend/job_lifecycle.h"
#include "frontend/movement.h"
#include "transport/abort_dialog.h"
#include "transport/abort_flag.h"
#include "transport/com_port.h"
#include "transport/comm_errors.h"
#include "transport/control_char.h"

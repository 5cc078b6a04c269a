// What the output channel takes from the subsystems around it: the abort
// flag, the serial layer and the abort dialog.
#pragma once

#include "transport/abort_dialog.h"
#include "transport/abort_flag.h"
#include "transport/com_port.h"
#include "transport/comm_errors.h"
#include "tesout/output.h"

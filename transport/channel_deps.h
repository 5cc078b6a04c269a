// What the output channel takes from the subsystems around it. Entries
// whose owners have not published a header yet are declared here; weak
// placeholders in transport/pending_channel.cpp stand in until their
// definitions are linked in.
#pragma once

#include <cstdint>

#include "frontend/driver_loader.h"
#include "frontend/job_lifecycle.h"
#include "frontend/movement.h"
#include "platform/tes_api.h"
#include "transport/abort_dialog.h"
#include "transport/abort_flag.h"
#include "transport/com_port.h"
#include "transport/control_char.h"

// --- provided by the serial layer (transport/comm_errors.h)
namespace transport {
// Reads the port's error word and shows the errors of mask; returns its
// low 16 bits (0 when the status could not be read).
int ReportCommErrors(int port_id, uint32_t mask);
}  // namespace transport

// Interrogating the device outside a job: the port is opened for the
// question when the output channel has none open, and closed again.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"

// Asks the device on port index 0-3 (COM1-COM4; a negative index: the
// channel's) the question `code` of DEV_Interrogate (jobcontrol/
// interrogation.h) into buffer. Another port index is named in a box and
// tried all the same. Returns DEV_Interrogate's result, 0 when no port
// could be opened. Blocks while the device answers.
TES_EXPORT int TES_API GetPlotterData(int32_t port_index, int32_t code, void* buffer);

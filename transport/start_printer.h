// The steps of StartPrinter (transport/output_channel.h) for each kind of
// destination.
#pragma once

#include "tesout/win_types.h"
#include "tesout/output_job.h"

namespace transport {

// Takes the owner, the no-dialog flag and the plot-head data's port index,
// and works out the effective spool mode.
void ReadDestination(HWND owner, int no_dialog, const OutputJobRecord& job);

// Clears the abort flag, the paused flag and the byte counters.
void ResetChannelCounters();

// The output settings every opened channel takes: abort dialog template,
// channel mode, driver name, byte limit and transmit limits.
void PrepareOutputChannel(const OutputJobRecord& job);

// Opens a COM or LPT port (or its DOS device file). Returns 1 when the
// channel is open and StartPrinter is done, 0 on failure, -1 to go on with
// the last step.
int OpenPortDestination();

// The last step: disables the host's windows and reads "UpdateFreq". Returns 1.
int FinishOpening();

}  // namespace transport

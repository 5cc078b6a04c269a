// Ctrl-C (SIGINT), SIGTERM and SIGHUP stop a job the way the abort button
// does: the handler only sets the library's abort flag, and the job ends
// through its normal abort path (the device gets what an aborted job sends,
// the temporary output file is removed). A second signal of the same kind
// ends the program at once, for a destination that no longer takes bytes.
#pragma once

#include "pipeline/signal_wait.h"  // AbortSignal, WaitReadableOrAbort

// Installs the handlers (and ignores SIGPIPE, so a closed reader is a write
// error of the job rather than the end of the program, and
// SIGXFSZ, so a file-size limit is a write error too).
void InstallAbortSignals();

// Sets the abort flag again when a signal came; for the points where the
// library clears the flag at the start of a job.
void ReassertAbortSignal();

// "SIGINT", "SIGTERM", "SIGHUP", else "a signal".
const char* AbortSignalName(int signal_number);

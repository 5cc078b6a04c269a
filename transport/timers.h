// One-shot thread timers for the host: a timer started here fires once, on
// the abort dialog's procedure, which kills it.
#pragma once

#include "tesout/tes_api.h"
#include "tesout/output.h"

namespace transport {

// Kills the timer StartTimer started last (the WM_TIMER branch of AbortDlg).
void KillStartedTimer();

}  // namespace transport

// One-shot thread timers for the host: a timer started here fires once, on
// the abort dialog's procedure, which kills it.
#pragma once

#include "tesout/tes_api.h"

// Starts a one-shot timer of `milliseconds` (only the low 16 bits count, so
// 70000 runs 4464 ms). Returns the timer id, 0 on failure.
TES_EXPORT int TES_API StartTimer(int milliseconds);

// Kills the timer `timer_id`, or the last one started when 0. Returns the
// result of killing it: non-zero when a timer was killed.
TES_EXPORT int TES_API StopTimer(int timer_id);

namespace transport {

// Kills the timer StartTimer started last (the WM_TIMER branch of AbortDlg).
void KillStartedTimer();

}  // namespace transport

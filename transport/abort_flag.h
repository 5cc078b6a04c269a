// The abort flag and the message pump of the output path. Every long loop
// (sending to a port, waiting while paused, draining a queue, capturing,
// playback) polls the flag through GetAbort, whose pump keeps the abort
// dialog's buttons working meanwhile: their commands run re-entrantly inside
// GetAbort and touch only flags the loops read again on their next pass.
#pragma once

#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "tesout/output.h"

namespace transport {

// Hooks for the owners of the pump's two conditions, kept here: the abort
// dialog publishes its window when it opens and null when it closes; the
// output channel publishes its no-dialog flag.
void SetAbortDialogWindow(HWND dialog);
HWND AbortDialogWindow();  // the open abort or capture dialog, null when none
void SetNoDialogFlag(bool no_dialog);
bool NoDialogFlag();

// While an AbortHold lives, the output channel delivers although the abort
// flag is set (the flag itself stays as it is): for the rest of a command
// line whose first bytes are out, and for the commands an aborted job ends
// with, so that the machine never gets half a line glued to the next. A
// destination whose writes failed still takes nothing. Holds nest.
class AbortHold {
 public:
  AbortHold();
  ~AbortHold();
  AbortHold(const AbortHold&) = delete;
  AbortHold& operator=(const AbortHold&) = delete;
};
bool AbortHeld();

}  // namespace transport

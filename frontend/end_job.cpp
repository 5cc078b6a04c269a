// Ending a job: DEV_EndJob and the generic driver's job end.
#include <cstring>

#include "generic/default_handlers.h"
#include "frontend/driver_state.h"
#include "frontend/job_hooks.h"
#include "tesout/job.h"
#include "frontend/job_started.h"
#include "frontend/movement.h"
#include "frontend/movement_settings.h"
#include "frontend/slot_table.h"
#include "tesout/driver.h"
#include "generic/format_command.h"
#include "generic/generic_config.h"
#include "generic/send_command.h"
#include "host/host.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace {

constexpr int kCancelEndJobBytes = 250;
constexpr int32_t kAbortedStatus = -1;

void DropPendingTravel() {
  DriverState& s = State();
  s.buffer_pen_ups = 0;
  s.pending_count = 0;
  s.lng.pending_dx = s.lng.pending_dy = 0;
  s.dbl.pending_dx = s.dbl.pending_dy = 0;
}

// The job's last travel: sent, or with [Setup] "SendLastMove" 0 dropped (the
// pen is still lifted by a move of length zero).
void FinishPendingTravel() {
  if (SendLastMove()) {
    FlushPenUpMoves();
    return;
  }
  DropPendingTravel();
  LiftPen();
}

// An aborted job that reached the device ends where the tool stands: the
// line the abort interrupted is ended, the pending travel is dropped and
// the tool is lifted (a pen-up move of length zero: the PenUp template, the
// Z lift of "ZMoveUpDn"), through the aborted channel.
void LiftAfterAbort() {
  EndOpenCommandLine();
  DropPendingTravel();
  if (!Channel().delivered) return;
  transport::AbortHold hold;
  LiftPen();
}

// The commands an aborted job ends with, through the aborted channel:
// [Generic] "CancelEndJob" when the device has one, else the device's own
// job end (ToolEnd, EndJob: a spindle stop, a pen put away), so that no
// device is left with its tool working. A job that sent nothing gets only
// the cancel text.
void SendAbortedJobEnd(double advance) {
  char text[kCancelEndJobBytes] = "";
  host::GetStringDeviceNull("Generic", "CancelEndJob", text, sizeof text);
  Backslash(text);
  transport::AbortHold hold;
  if (text[0] != '\0') {
    SendCommand(text);
    return;
  }
  if (!Channel().delivered) return;
  FormatCommand(LoadedTemplate(TemplateId::ToolEnd), {advance});
  FormatCommand(LoadedTemplate(TemplateId::EndJob), {advance});
}

}  // namespace

int TES_API DEV_EndJob(int32_t status) {
  IntSlot slot = Slots().EndJob;
  if (State().continuation) return status;
  if (GetAbortFlag() != 0 && JobStarted()) {
    LiftAfterAbort();
  } else {
    FinishPendingTravel();
  }
  if (GetAbort()) status = kAbortedStatus;
  int result = status;
  if (JobStarted()) result = slot ? slot(status) : 0;
  SetJobStarted(false);
  return result;
}

int TES_API DEV_DefEndJob(int32_t status) {
  double advance = JobTileAdvance();
  if (status == kAbortedStatus) {
    SendAbortedJobEnd(advance);
    return 1;
  }
  FormatCommand(LoadedTemplate(TemplateId::ToolEnd), {advance});
  FormatCommand(LoadedTemplate(TemplateId::EndJob), {advance});
  return 1;
}

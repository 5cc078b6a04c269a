// Ending a job: DEV_EndJob and the generic driver's job end.
#include <cstring>

#include "generic/default_handlers.h"
#include "frontend/driver_state.h"
#include "frontend/job_hooks.h"
#include "frontend/job_lifecycle.h"
#include "frontend/job_started.h"
#include "frontend/movement.h"
#include "frontend/movement_settings.h"
#include "frontend/slot_table.h"
#include "generic/backslash.h"
#include "generic/format_command.h"
#include "generic/generic_config.h"
#include "generic/send_command.h"
#include "host/host.h"
#include "transport/abort_flag.h"

namespace {

constexpr int kCancelEndJobBytes = 250;
constexpr int32_t kAbortedStatus = -1;

// The job's last travel: sent, or with [Setup] "SendLastMove" 0 dropped (the
// pen is still lifted by a move of length zero).
void FinishPendingTravel() {
  if (SendLastMove()) {
    FlushPenUpMoves();
    return;
  }
  DriverState& s = State();
  s.buffer_pen_ups = 0;
  s.pending_count = 0;
  s.lng.pending_dx = s.lng.pending_dy = 0;
  s.dbl.pending_dx = s.dbl.pending_dy = 0;
  LiftPen();
}

// [Generic] "CancelEndJob", sent through a channel that is being aborted.
void SendCancelEndJob() {
  char text[kCancelEndJobBytes] = "";
  host::GetStringDeviceNull("Generic", "CancelEndJob", text, sizeof text);
  Backslash(text);
  if (text[0] == '\0') return;
  SetAbort(0);
  SendCommand(text);
  SetAbort(1);
}

}  // namespace

int TES_API DEV_EndJob(int32_t status) {
  IntSlot slot = Slots().EndJob;
  if (State().continuation) return status;
  FinishPendingTravel();
  if (GetAbort()) status = kAbortedStatus;
  int result = status;
  if (JobStarted()) result = slot ? slot(status) : 0;
  SetJobStarted(false);
  return result;
}

int TES_API DEV_DefEndJob(int32_t status) {
  double advance = JobTileAdvance();
  FormatCommand(LoadedTemplate(TemplateId::ToolEnd), {advance});
  FormatCommand(LoadedTemplate(TemplateId::EndJob), {advance});
  if (status == kAbortedStatus) SendCancelEndJob();
  return 1;
}

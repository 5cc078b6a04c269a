// The end of a job that closing the output channel (EndPrinter) sends
// first: the pending pen-up travel and the job's end commands. Registered
// with the channel when the library loads.
#include "tesout/job.h"
#include "frontend/movement.h"
#include "transport/output_channel.h"

namespace {

void EndJobBeforeClose() {
  if (IsModeDouble()) {
    DEV_MovePlotterDbl(0.0, 0.0, 0, 0);
  } else {
    DEV_MovePlotterlong(0, 0, 0, 0);
  }
  DEV_EndJob(0);
}

[[maybe_unused]] const bool kRegistered = (RegisterJobEndStep(EndJobBeforeClose), true);

}  // namespace

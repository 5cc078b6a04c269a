// The job steps of job control that the front end calls at the start and
// the end of a job: registered when the library loads.
#include "frontend/job_hooks.h"
#include "jobcontrol/jog_dialog.h"
#include "jobcontrol/tiling.h"

namespace {

[[maybe_unused]] const bool kRegistered = (RegisterTileAdvanceStep(LastTileAdvance), RegisterJogStep(RunJogDialog), true);

}  // namespace

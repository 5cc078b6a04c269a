#include "pipeline/plot_dialog_step.h"

#include "tesout/job.h"
#include "tesout/dialogs.h"

bool RunPlotDialog(CutData* cut, JobRecord* job, std::string* error) {
  intptr_t result = TesPlotDialog(cut);
  if (result != 1) {
    *error = result == 0 ? "the Plot dialog was cancelled; nothing was sent" : "the Plot dialog could not be shown";
    return false;
  }
  if (DEV_Load() == 0) {
    *error = "the driver of the chosen device could not be loaded";
    return false;
  }
  DEV_LoadPenData(&job->pen);
  return true;
}

#include "tesout/job.h"

#include "generic/default_handlers.h"
#include "frontend/depth_change.h"
#include "frontend/driver_state.h"
#include "frontend/movement.h"
#include "frontend/movement_settings.h"
#include "frontend/slot_table.h"
#include "generic/generic_config.h"
#include "generic/send_command.h"
#include "generic/transform.h"

namespace {

void CallSetPlotMode(int mode) {
  if (Slots().SetPlotMode) Slots().SetPlotMode(mode);
  State().current_plot_mode = mode;
}

}  // namespace

int TES_API DEV_SetPlotMode(int32_t mode) {
  State().requested_plot_mode = mode;
  return mode;
}

// The pen-down cases run in sequence: the move that enters curve mode is
// already counted as its first move.
void UpdatePlotMode(int pen) {
  DriverState& s = State();
  if (pen != 1) {
    if (s.current_plot_mode != 0) CallSetPlotMode(0);
    s.curve_move_count = 0;
    return;
  }
  if (s.requested_plot_mode != s.current_plot_mode) CallSetPlotMode(s.requested_plot_mode);
  if (s.requested_plot_mode == 1 && s.current_plot_mode == 1) {
    if (++s.curve_move_count > MaxCurveMoves()) {
      CallSetPlotMode(0);
      CallSetPlotMode(1);
      s.curve_move_count = 0;
    }
  } else {
    s.curve_move_count = 0;
  }
}

int TES_API DEV_DefSetPlotMode(int32_t mode) {
  int current = State().current_plot_mode;
  if (mode == 1 && current != 1) SendCommand(LoadedTemplate(TemplateId::CurveMode));
  if (mode == 0 && current != 0) SendCommand(LoadedTemplate(TemplateId::LineMode));
  return 1;
}

int TES_API DEV_Set3dMode(int32_t mode) {
  IntSlot slot = Slots().Set3dMode;
  DriverState& s = State();
  if (IsDouble()) {
    if (s.dbl.current_depth > 0) {
      s.dbl.requested_depth = 0;
      DEV_ChangeDepthDbl(0, 0, 0.0);
    }
  } else if (s.lng.current_depth > 0) {
    s.lng.requested_depth = 0;
    DEV_ChangeDepth(0, 0, 0);
  }
  int result = slot ? slot(mode) : 0;
  s.mode_3d = mode;
  s.lng.depth_track = 0;
  s.dbl.depth_track = 0;
  // The transform's Z must restart with the track, or the next run's first
  // 3-D move would count from where the last run ended.
  ResetPlotterZ();
  return result;
}

int TES_API DEV_DefSet3dMode(int32_t mode) {
  int current = State().mode_3d;
  if (mode == 1 && current != 1) SendCommand(LoadedTemplate(TemplateId::Mode3d));
  if (mode == 0 && current != 0) SendCommand(LoadedTemplate(TemplateId::Mode2d));
  return 1;
}

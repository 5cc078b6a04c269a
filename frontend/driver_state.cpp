#include "frontend/driver_state.h"

#include "generic/command_lines.h"
#include "generic/read_generic_setup.h"
#include "tesout/job_record.h"
#include "transport/current_record.h"

namespace {

DriverState g_state;

void CopyJobValues(const JobRecord& job, int t) {
  DriverState& s = g_state;
  s.pending_count = 0;
  s.last_pen = kNoPen;
  s.tool_kind = job.pen.tool_kind;
  s.arc_support = job.pen.rows[kRowArcSupport][t];
  s.pause_mask = (job.pen.rows[kRowPauseFlags][t] & 0xffff) | 32 | 64;
  s.pen_dn_value = job.pen.rows[kRowPenDnValue][t];
  s.pen_up_value = job.pen.rows[kRowPenUpValue][t];
  s.z_value = job.pen.rows[kRowZValue][t];
}

void ResetModes() {
  DriverState& s = g_state;
  s.mode_3d = 0;
  s.requested_plot_mode = 0;
  s.current_plot_mode = 0;
  s.lng.z_offset = 0;
  s.dbl.z_offset = 0;
  s.last_tool_id = 0;
  s.last_material_id = 0;
  s.z_surface = 0.0;
  s.pen_state = 0;
}

}  // namespace

DriverState& State() { return g_state; }

void ReadJobSetup(const JobRecord& job, int t) {
  ReadGenericSetup(job, t);
  t = UsableToolColumn(t);
  CopyJobValues(job, t);
  ResetModes();
  g_state.buffer_pen_ups = Settings().bufferPenUps;
  g_state.first_tool = 1;
}

void ResetJobStartState() {
  DriverState& s = g_state;
  ResetCurrentRecord();
  s.lng.x = s.lng.y = 0;
  s.lng.pending_dx = s.lng.pending_dy = 0;
  s.lng.requested_depth = s.lng.current_depth = 0;
  s.dbl.x = s.dbl.y = 0;
  s.dbl.pending_dx = s.dbl.pending_dy = 0;
  s.dbl.requested_depth = s.dbl.current_depth = 0;
  s.position_unknown = 0;
  CommandLines().line_open = false;
}

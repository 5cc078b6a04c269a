#include "generic/read_generic_setup.h"

#include "frontend/driver_state.h"
#include "tesout/job_record.h"
#include "generic/device_settings.h"
#include "generic/generic_config.h"
#include "generic/load_templates.h"
#include "generic/read_generic_variables.h"
#include "transport/abort_flag.h"
#include "host/host.h"
#include "platform/ui/win_constants.h"

namespace {

GenericSettings settings;

// The page values that parsed replace those of the last job.
void TakePage(const PageSetting& page) {
  if (page.fields >= 1) settings.pageLength = page.length;
  if (page.fields >= 2) settings.pageWidth = page.width;
  if (page.fields >= 3) settings.plotterResolution = page.resolution;
}

int Setup(const char* key) { return ReadDeviceInt("Setup", key); }

void CopyJobValues(const JobRecord& job, int t) {
  DriverState& s = State();
  s.line_counter = 1;
  s.pending_count = 0;
  s.last_pen = -1;
  s.tool_kind = job.pen.tool_kind;
  s.arc_support = job.pen.rows[kRowArcSupport][t];
  s.pause_mask = (job.pen.rows[kRowPauseFlags][t] & 0xffff) | 32 | 64;
  s.pen_dn_value = job.pen.rows[kRowPenDnValue][t];
  s.pen_up_value = job.pen.rows[kRowPenUpValue][t];
  s.z_value = job.pen.rows[kRowZValue][t];
}

void ReadMoveLimits() {
  const DeviceSettings& device = ReadDeviceSettings();
  settings.maxVector = device.vectors.maxVector;
  settings.maxUpVector = device.vectors.maxUpVector;
  TakePage(device.page);
  settings.zRes = ReadDeviceInt("Setup", "ZRes", settings.plotterResolution);
  settings.arcAngleMult = Setup("ArcAngleMult");
  settings.divisor = Setup("Divisor");
  settings.maxCurveMoves = Setup("MaxCurveMoves");
}

void ResetModes() {
  DriverState& s = State();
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

void ReadLineNumbering() {
  State().line_counter = ReadDeviceInt("Generic", "PrelineStart");
  State().line_increment = ReadDeviceInt("Generic", "PrelineIncrement");
}

void ReadSwitches(const char* toolSection) {
  GenericSettings& g = settings;
  g.sendPauses = Setup("SendPauses");
  g.displayPauses = Setup("DisplayPauses");
  g.xyMoveAbs = Setup("XYMoveAbs");
  g.zMoveAbs = Setup("ZMoveAbs");
  g.arcAbs = Setup("ArcAbs");
  g.absArcEndPoint = Setup("AbsArcEndPoint");
  g.absArcCenter = Setup("AbsArcCenter");
  g.downNeg = Setup("DownNeg");
  g.moveAfterArc = Setup("MoveAfterArc");
  g.bufferPenUps = Setup("BufferPenUps");
  g.sendInitBefore = Setup("SendInitBefore");
  g.zMoveUpDn = Setup("ZMoveUpDn");
  g.clipNegative = Setup("ClipNegative");
  g.sendLastMove = Setup("SendLastMove");
  g.swapAxis = Setup("SwapAxis");
  g.swapAxis = ReadDeviceInt(toolSection, "SwapAxis", g.swapAxis);
  g.dimensionMode = Setup("DimensionMode");
  g.feedOnMoveLine = Setup("FeedOnMoveLine");
  g.needToolAtStart = Setup("NeedToolAtStart");
  State().buffer_pen_ups = g.bufferPenUps;
  State().first_tool = 1;
}

void FixLineNumbering() {
  if (State().line_counter < 0) State().line_counter = 1;
  if (State().line_increment < 0) State().line_increment = 1;
}

void ChooseMergeLimit() {
  settings.penUpMergeLimit = PenUpMergeLimit(LoadedDeviceSettings().vectors);
}

void CheckArcsWithSwap() {
  if (settings.swapAxis == 0 || State().arc_support == 0) return;
  host::TMessageBox(nullptr, "(*v*)Can't use arcs with Axis Swap", nullptr, MB_ICONSTOP);
  SetAbort(1);
}

void LoadToolTemplates(const char* toolSection) {
  GenericConfig* config = Generic();
  if (config == nullptr) return;
  LoadCommandTemplates(config, toolSection);
  config->ToolInit[0] = '\0';
  config->ToolEnd[0] = '\0';
  ReadTemplateKey(toolSection, "ToolInit", config->ToolInit, sizeof config->ToolInit);
  ReadTemplateKey(toolSection, "ToolEnd", config->ToolEnd, sizeof config->ToolEnd);
}

}  // namespace

GenericSettings& Settings() { return settings; }

void ReadGenericSetup(const JobRecord& job, int t) {
  if (t < 0 || t > 3) t = 0;
  char toolSection[6];
  ToolSectionName(t, toolSection);
  CopyJobValues(job, t);
  ReadMoveLimits();
  ResetModes();
  ReadLineNumbering();
  ReadSwitches(toolSection);
  FixLineNumbering();
  ChooseMergeLimit();
  CheckArcsWithSwap();
  LoadToolTemplates(toolSection);
  ReadVariableCount(toolSection);
  ReadVariableBindings();
  ReadVariableDefinitions();
}

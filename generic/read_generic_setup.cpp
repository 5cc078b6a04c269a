#include "generic/read_generic_setup.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "frontend/driver_state.h"
#include "frontend/job_record.h"
#include "generic/generic_config.h"
#include "generic/load_templates.h"
#include "generic/read_generic_variables.h"
#include "transport/abort_flag.h"
#include "host/host.h"
#include "platform/ui/win_constants.h"

namespace {

GenericSettings settings;

// A number at the start of a text as atol reads it, kept within 32 bits.
int32_t LeadingLong(const char* text) {
  errno = 0;
  long long v = std::strtoll(text, nullptr, 10);
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

int32_t ReadLongText(const char* key) {
  char text[100] = {};
  host::GetStringDevice("Setup", key, text, sizeof text);
  return LeadingLong(text);
}

// "%ld,%ld,%ld": the values read in order until one does not parse.
void ReadPage() {
  char text[100] = {};
  host::GetStringDevice("Setup", "page", text, sizeof text);
  int32_t* fields[] = {&settings.pageWidth, &settings.pageLength, &settings.plotterResolution};
  const char* p = text;
  for (int i = 0; i < 3; ++i) {
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    if (end == p) return;
    *fields[i] = static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    if (i < 2) {
      if (*end != ',') return;
      p = end + 1;
    }
  }
}

int Setup(const char* key, int def) { return host::GetIntDevice("Setup", key, def); }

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
  settings.maxVector = ReadLongText("MaxVector");
  settings.maxUpVector = ReadLongText("MaxUpVector");
  ReadPage();
  settings.zRes = Setup("ZRes", settings.plotterResolution);
  settings.arcAngleMult = Setup("ArcAngleMult", 100);
  settings.divisor = Setup("Divisor", 0);
  settings.maxCurveMoves = Setup("MaxCurveMoves", 32000);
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
  State().line_counter = host::GetIntDevice("Generic", "PrelineStart", 1);
  State().line_increment = host::GetIntDevice("Generic", "PrelineIncrement", 1);
}

void ReadSwitches(const char* toolSection) {
  GenericSettings& g = settings;
  g.sendPauses = Setup("SendPauses", 0);
  g.displayPauses = Setup("DisplayPauses", 3);
  g.xyMoveAbs = Setup("XYMoveAbs", 1);
  g.zMoveAbs = Setup("ZMoveAbs", 1);
  g.arcAbs = Setup("ArcAbs", 1);
  g.absArcEndPoint = Setup("AbsArcEndPoint", 0);
  g.absArcCenter = Setup("AbsArcCenter", 0);
  g.downNeg = Setup("DownNeg", 0);
  g.moveAfterArc = Setup("MoveAfterArc", 0);
  g.bufferPenUps = Setup("BufferPenUps", 1);
  g.sendInitBefore = Setup("SendInitBefore", 0);
  g.zMoveUpDn = Setup("ZMoveUpDn", 0);
  g.clipNegative = Setup("ClipNegative", 0);
  g.sendLastMove = Setup("SendLastMove", 1);
  g.swapAxis = Setup("SwapAxis", 0);
  g.swapAxis = host::GetIntDevice(toolSection, "SwapAxis", g.swapAxis);
  g.dimensionMode = Setup("DimensionMode", 0);
  g.feedOnMoveLine = Setup("FeedOnMoveLine", 0);
  g.needToolAtStart = Setup("NeedToolAtStart", 0);
  State().buffer_pen_ups = g.bufferPenUps;
  State().first_tool = 1;
}

void FixLineNumbering() {
  if (State().line_counter < 0) State().line_counter = 1;
  if (State().line_increment < 0) State().line_increment = 1;
}

void ChooseMergeLimit() {
  settings.penUpMergeLimit = settings.maxUpVector != 0 ? settings.maxUpVector : settings.maxVector;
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

#include "generic/read_generic_setup.h"

#include "tesout/job_record.h"
#include "generic/command_lines.h"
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
  // The fields count upwards in order, so a page text with two values updates length and width and
  // keeps the earlier resolution.
  if (page.fields >= 1) settings.pageLength = page.length;
  if (page.fields >= 2) settings.pageWidth = page.width;
  if (page.fields >= 3) settings.plotterResolution = page.resolution;
}

int Setup(const char* key) { return ReadDeviceInt("Setup", key); }

void ReadMoveLimits() {
  const DeviceSettings& device = ReadDeviceSettings();
  settings.maxVector = device.vectors.maxVector;
  settings.maxUpVector = device.vectors.maxUpVector;
  TakePage(device.page);
  settings.zRes = device.z_res.value_or(settings.plotterResolution);
  settings.arcAngleMult = Setup("ArcAngleMult");
  settings.divisor = Setup("Divisor");
  settings.maxCurveMoves = Setup("MaxCurveMoves");
}

void ReadLineNumbering() {
  const LineNumbering& lines = LoadedDeviceSettings().lines;
  CommandLines().line_counter = lines.start;
  CommandLines().line_increment = lines.increment;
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
  g.dimensionMode = LoadedDeviceSettings().dimension_mode;
  g.feedOnMoveLine = Setup("FeedOnMoveLine");
  g.needToolAtStart = Setup("NeedToolAtStart");
}

void FixLineNumbering() {
  CommandLineState& lines = CommandLines();
  if (lines.line_counter < 0) lines.line_counter = 1;
  if (lines.line_increment < 0) lines.line_increment = 1;
}

void ChooseMergeLimit() {
  // Uses the settings that ReadMoveLimits has already loaded instead of reading the device again.
  settings.penUpMergeLimit = PenUpMergeLimit(LoadedDeviceSettings().vectors);
}

void CheckArcsWithSwap(const JobRecord& job, int t) {
  if (settings.swapAxis == 0 || job.pen.rows[kRowArcSupport][t] == 0) return;
  host::TMessageBox(nullptr, "(*v*)Can't use arcs with Axis Swap", nullptr, MB_ICONSTOP);
  SetAbort(1);
}

void LoadToolTemplates(const char* toolSection) {
  GenericConfig* config = Generic();
  if (config == nullptr) return;
  LoadCommandTemplates(config, toolSection);
  // Both texts are emptied before the read so that those of an earlier tool do not linger.
  config->ToolInit[0] = '\0';
  config->ToolEnd[0] = '\0';
  ReadTemplateKey(toolSection, "ToolInit", config->ToolInit, sizeof config->ToolInit);
  ReadTemplateKey(toolSection, "ToolEnd", config->ToolEnd, sizeof config->ToolEnd);
}

}  // namespace

GenericSettings& Settings() { return settings; }

int UsableToolColumn(int t) { return t < 0 || t > 3 ? 0 : t; }

void ReadGenericSetup(const JobRecord& job, int t) {
  t = UsableToolColumn(t);
  char toolSection[6];
  ToolSectionName(t, toolSection);
  ReadMoveLimits();
  ReadLineNumbering();
  ReadSwitches(toolSection);
  FixLineNumbering();
  ChooseMergeLimit();
  CheckArcsWithSwap(job, t);
  LoadToolTemplates(toolSection);
  ReadVariableCount(toolSection);
  ReadVariableBindings();
  ReadVariableDefinitions();
}

#include "pipeline/job_options/job_settings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tesout/job.h"
#include "host/substitute/substitute_host.h"
#include "tesout/tools.h"

namespace {

std::string Mm(double cm) {
  char text[32];
  std::snprintf(text, sizeof text, "%g mm", std::round(cm * 10 * 1000) / 1000);
  return text;
}

}  // namespace

int JobSettings::column() const { return cut.tool >= 0 && cut.tool < kToolColumns ? cut.tool : 0; }

ToolPathMode JobSettings::tool_path() const {
  if ((cut.fill_flags & kFillEngrave) == 0 || (cut.fill_flags & (kFillToolPaths | kFillDefaultToolPath)) == 0) {
    return ToolPathMode::Off;
  }
  switch (rout.offset_mode) {
    case kOffsetOnLine: return ToolPathMode::OnLine;
    case kOffsetOutside: return ToolPathMode::Outside;
    case kOffsetInside: return ToolPathMode::Inside;
    case kOffsetFill: return ToolPathMode::Pocket;
    default: return ToolPathMode::Off;
  }
}

StartPoint JobSettings::start_point() const {
  return cut.start_point >= 0 && cut.start_point <= 4 ? static_cast<StartPoint>(cut.start_point) : StartPoint::Current;
}

double JobSettings::blade_offset_cm() const { return job.pen.rows[kRowTrailingBlade][column()] / 1000.0; }
double JobSettings::overcut_cm() const { return job.pen.rows[kRowOvercut][column()] / 1000.0; }

double JobSettings::flatten_tolerance_cm() const {
  switch (cut.smoothing) {
    case 368: return 0.005;
    case 370: return 0.001;
    default: return 0.0025;
  }
}

bool JobSettings::reworks_paths() const {
  return tool_path() != ToolPathMode::Off || cut_in_passes || sorted() || start_point() != StartPoint::Current ||
         weed_border() || by_colour() || selected_only() || registration_marks || blade_offset_cm() > 0 ||
         overcut_cm() > 0;
}

void LoadJobSettings(JobSettings* s) {
  DEV_LoadPenData(&s->job.pen);
  LoadCutData(&s->cut);
}

bool LoadDefaultDepth(double* depth_cm, std::string* error) {
  *depth_cm = 0;
  char text[64] = "";
  if (substitute::InstalledTable().GetStringDevice("Setup", "DefaultDepthmm", text, sizeof text) == 0 || text[0] == '\0') return true;
  char* end = nullptr;
  double mm = std::strtod(text, &end);
  while (end != nullptr && (*end == ' ' || *end == '\t')) ++end;
  if (end == text || *end != '\0' || !std::isfinite(mm) || mm < 0 || mm > 100) {
    *error = "the device's default depth ([Setup] \"DefaultDepthmm\") must be a depth of 0 to 100 mm";
    return false;
  }
  *depth_cm = mm / 10;
  return true;
}

bool CutsAtTheSurface(const JobSettings& s, long first_surface_cut) {
  if (s.job.pen.tool_kind < 4 || first_surface_cut == 0 || s.default_depth_cm > 0) return false;
  return !(s.cut_in_passes && s.rout.depth > 0);
}

std::string SurfaceCutWarning(const std::string& design, long line, int device) {
  return design + ":" + std::to_string(line) + ": the design gives no cutting depth here: device " +
         std::to_string(device) + " cuts at the surface (depth 0); give the design a depth, or the device a default " +
         "([Setup] \"DefaultDepthmm\")";
}

void LoadRoutingSettings(JobSettings* s) { LoadRoutData(&s->rout, kDefaultToolPathKey); }

bool CheckJobSettings(const JobSettings& s, std::string* error) {
  ToolPathMode mode = s.tool_path();
  if (mode != ToolPathMode::Off && mode != ToolPathMode::OnLine && !(s.rout.tool_diameter > 0.0001)) {
    *error = "the tool path needs the tool's diameter (routing parameters \"" + std::string(kDefaultToolPathKey) +
             "\"): it is " + Mm(s.rout.tool_diameter);
    return false;
  }
  if (mode == ToolPathMode::Pocket && !(s.step_over_cm() > 1e-6 && s.step_over_cm() <= s.rout.tool_diameter + 1e-9)) {
    *error = "the pocket's step-over (the tool's diameter less the fill overlap) is " + Mm(s.step_over_cm()) +
             ": it must be above 0 and at most the tool's diameter, " + Mm(s.rout.tool_diameter);
    return false;
  }
  if (s.cut_in_passes && !(s.rout.tool.DepthPerPass > 1e-6)) {
    *error = "the depth per pass of the cut parameters is 0: no pass would reach into the material";
    return false;
  }
  if (s.blade_offset_cm() > kMaxBladeOffsetCm || s.blade_offset_cm() < 0) {
    *error = "the blade offset (trailing blade) of " + Mm(s.blade_offset_cm()) + " is beyond any drag knife (at most " +
             Mm(kMaxBladeOffsetCm) + ")";
    return false;
  }
  if (s.overcut_cm() < 0 || s.overcut_cm() > 1.0) {
    *error = "the overcut of " + Mm(s.overcut_cm()) + " is outside 0 to " + Mm(1.0);
    return false;
  }
  if (s.weed_border() && !(s.weed_margin_cm >= 0 && s.weed_margin_cm <= 100)) {
    *error = "the weed margin of " + Mm(s.weed_margin_cm) + " is outside 0 to 1 m";
    return false;
  }
  return true;
}

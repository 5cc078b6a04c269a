#include "pipeline/job_options/plot_choices.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

const char kPlotChoicesHelp[] =
    "job options (written into the job's records as the dialogs write them):\n"
    "  --tool-path on|outside|inside|pocket  router tool path: on the line, outside or inside\n"
    "                 the shapes by the tool's radius, or a pocket fill (the routing parameters'\n"
    "                 tool, fill style and overlap)\n"
    "  --passes       cut in the passes of the tool's cut parameters (depth per pass)\n"
    "  --blade-offset MM  drag-knife compensation: the knife's tip trails by MM\n"
    "  --overcut MM   closed shapes are cut MM past their start\n"
    "  --weed-border[=MARGIN_MM]  a weed border around the job, MARGIN_MM outside it\n"
    "  --registration-marks  registration marks around the job\n"
    "  --by-colour    cut layer by layer in the order the Cut by Color dialog gives\n"
    "  --layers L1,L2 cut only these colour layers\n"
    "  --sort         nearest sort: less travel, inside contours before the ones around them\n"
    "  --start-point current|bottom|top|left|right  where each closed shape is entered\n"
    "  --smoothing low|medium|high  how finely curves are drawn in lines\n";

namespace {

bool ParseMm(const char* text, double low, double high, double* mm) {
  if (text == nullptr) return false;
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(v) || v < low || v > high) return false;
  *mm = v;
  return true;
}

bool ParseLayers(const char* text, std::vector<int>* layers) {
  if (text == nullptr || *text == '\0') return false;
  layers->clear();
  const char* p = text;
  while (true) {
    char* end = nullptr;
    long n = std::strtol(p, &end, 10);
    if (end == p || n < 0 || n > 9999) return false;
    layers->push_back(static_cast<int>(n));
    if (*end == '\0') return true;
    if (*end != ',') return false;
    p = end + 1;
  }
}

template <typename T>
bool Pick(const char* text, const std::vector<std::pair<const char*, T>>& table, T* out) {
  for (const auto& [name, value] : table) {
    if (text != nullptr && std::strcmp(text, name) == 0) {
      *out = value;
      return true;
    }
  }
  return false;
}

}  // namespace

int ParsePlotChoice(int argc, char** argv, int* i, PlotChoices* c, std::string* error) {
  std::string a = argv[*i];
  const char* next = *i + 1 < argc ? argv[*i + 1] : nullptr;
  auto take = [&](bool ok, const char* problem) {
    if (!ok) {
      *error = problem;
      return -1;
    }
    ++*i;
    return 1;
  };
  if (a == "--tool-path") {
    ToolPathMode m{};
    bool ok = Pick<ToolPathMode>(next, {{"on", ToolPathMode::OnLine}, {"outside", ToolPathMode::Outside},
                                        {"inside", ToolPathMode::Inside}, {"pocket", ToolPathMode::Pocket}}, &m);
    c->tool_path = m;
    return take(ok, "--tool-path needs on, outside, inside or pocket");
  }
  if (a == "--start-point") {
    StartPoint p{};
    bool ok = Pick<StartPoint>(next, {{"current", StartPoint::Current}, {"bottom", StartPoint::Bottom},
                                      {"top", StartPoint::Top}, {"left", StartPoint::Left}, {"right", StartPoint::Right}}, &p);
    c->start_point = p;
    return take(ok, "--start-point needs current, bottom, top, left or right");
  }
  if (a == "--smoothing") {
    int32_t s = 0;
    bool ok = Pick<int32_t>(next, {{"low", 368}, {"medium", 369}, {"high", 370}}, &s);
    c->smoothing = s;
    return take(ok, "--smoothing needs low, medium or high");
  }
  if (a == "--blade-offset" || a == "--overcut") {
    double mm = 0;
    bool ok = ParseMm(next, 0, 100, &mm);
    (a == "--overcut" ? c->overcut_mm : c->blade_offset_mm) = mm;
    return take(ok, a == "--overcut" ? "--overcut needs a length in mm (0 or more)"
                                     : "--blade-offset needs a length in mm (0 or more)");
  }
  if (a == "--layers") return take(ParseLayers(next, &c->layers), "--layers needs layer numbers, as 1,3");
  if (a == "--weed-border") {
    c->weed_border_mm = 0.0;
    return 1;
  }
  if (a.rfind("--weed-border=", 0) == 0) {
    double mm = 0;
    if (!ParseMm(a.c_str() + std::strlen("--weed-border="), 0, 1000, &mm)) {
      *error = "--weed-border=MARGIN needs a margin in mm (0 to 1000)";
      return -1;
    }
    c->weed_border_mm = mm;
    return 1;
  }
  bool* flag = a == "--passes"               ? &c->passes
               : a == "--registration-marks" ? &c->registration_marks
               : a == "--by-colour"          ? &c->by_colour
               : a == "--sort"               ? &c->sort
                                             : nullptr;
  if (flag == nullptr) return 0;
  *flag = true;
  return 1;
}

namespace {

int32_t OffsetModeOf(ToolPathMode m) {
  switch (m) {
    case ToolPathMode::Outside: return kOffsetOutside;
    case ToolPathMode::Inside: return kOffsetInside;
    case ToolPathMode::Pocket: return kOffsetFill;
    default: return kOffsetOnLine;
  }
}

// Thousandths of a centimetre, the pen data's unit.
int32_t PenDataLength(double mm) { return static_cast<int32_t>(std::lround(mm * 100)); }

}  // namespace

void ApplyPlotChoices(const PlotChoices& c, JobSettings* s) {
  if (c.tool_path) {
    // Engrave on, "Cut default tool path" chosen and no box checked, as the
    // Tool Path Options dialog leaves it; the routing parameters' offset.
    s->cut.fill_flags = kFillEngrave | kFillDefaultToolPath;
    s->cut.weed_border = 0;
    s->rout.offset_mode = OffsetModeOf(*c.tool_path);
    // A pocket with no fill style chosen is filled ring by ring.
    if (*c.tool_path == ToolPathMode::Pocket && s->rout.fill_style == 0) s->rout.fill_style = 5;
  }
  if (c.passes) s->cut_in_passes = true;
  if (c.blade_offset_mm) s->job.pen.rows[kRowTrailingBlade][s->column()] = PenDataLength(*c.blade_offset_mm);
  if (c.overcut_mm) s->job.pen.rows[kRowOvercut][s->column()] = PenDataLength(*c.overcut_mm);
  if (c.weed_border_mm) {
    s->cut.weed_border = 1;
    s->weed_margin_cm = *c.weed_border_mm / 10;
  }
  if (c.registration_marks) s->registration_marks = true;
  if (c.by_colour) s->cut.cut_by_colour = 1;
  if (!c.layers.empty()) {
    s->selected_layers = c.layers;
    s->cut.cut_area = std::abs(s->cut.cut_area != 0 ? s->cut.cut_area : 372);  // positive: selected objects only
  }
  if (c.sort) s->cut.sort_flags = kSortOn | kSortNearest;
  if (c.start_point) s->cut.start_point = static_cast<int32_t>(*c.start_point);
  if (c.smoothing) s->cut.smoothing = *c.smoothing;
}

void PrepareJobSettings(const PlotChoices& c, JobSettings* s) {
  if (c.tool_path || c.passes || (s->cut.fill_flags & kFillEngrave) != 0) LoadRoutingSettings(s);
  ApplyPlotChoices(c, s);
}

#include "pipeline/job_options/plot_choices.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

const std::vector<PlotChoiceOption>& PlotChoiceOptions() {
  static const std::vector<PlotChoiceOption> options = {
      {"--tool-path", "on|outside|inside|pocket", nullptr,
       "router tool path of the closed shapes: on the line, outside or inside them\n"
       "by the tool's radius, or a pocket (the routing parameters' tool, fill style, overlap)",
       "--tool-path needs on, outside, inside or pocket"},
      {"--passes", nullptr, nullptr, "cut in the passes of the tool's cut parameters (depth per pass)", nullptr},
      {"--blade-offset", "MM", nullptr, "drag-knife compensation: the knife's tip trails by MM",
       "--blade-offset needs a length in mm (0 or more)"},
      {"--overcut", "MM", nullptr, "closed shapes are cut MM past their start", "--overcut needs a length in mm (0 or more)"},
      {"--weed-border", nullptr, "MARGIN_MM", "a weed border round the job, MARGIN_MM outside it",
       "--weed-border=MARGIN needs a margin in mm (0 to 1000)"},
      {"--registration-marks", nullptr, nullptr, "registration marks round the job", nullptr},
      {"--by-colour", nullptr, nullptr, "cut layer by layer in the order the Cut by Color dialog gives", nullptr},
      {"--layers", "L1,L2", nullptr, "cut only these colour layers", "--layers needs layer numbers, as 1,3"},
      {"--sort", nullptr, nullptr, "nearest sort: less travel, inside contours before the ones round them", nullptr},
      {"--start-point", "current|bottom|top|left|right", nullptr, "where each closed shape is entered",
       "--start-point needs current, bottom, top, left or right"},
      {"--smoothing", "low|medium|high", nullptr, "how finely curves are drawn in lines",
       "--smoothing needs low, medium or high"},
  };
  return options;
}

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

bool SetPlotChoice(const std::string& name, const std::string& value, PlotChoices* c, std::string* error) {
  const char* v = value.c_str();
  bool ok = true;
  if (name == "--tool-path") {
    ToolPathMode m{};
    ok = Pick<ToolPathMode>(v, {{"on", ToolPathMode::OnLine}, {"outside", ToolPathMode::Outside},
                                {"inside", ToolPathMode::Inside}, {"pocket", ToolPathMode::Pocket}}, &m);
    c->tool_path = m;
  } else if (name == "--start-point") {
    StartPoint p{};
    ok = Pick<StartPoint>(v, {{"current", StartPoint::Current}, {"bottom", StartPoint::Bottom}, {"top", StartPoint::Top},
                              {"left", StartPoint::Left}, {"right", StartPoint::Right}}, &p);
    c->start_point = p;
  } else if (name == "--smoothing") {
    int32_t smoothing = 0;
    ok = Pick<int32_t>(v, {{"low", 368}, {"medium", 369}, {"high", 370}}, &smoothing);
    c->smoothing = smoothing;
  } else if (name == "--blade-offset" || name == "--overcut") {
    double mm = 0;
    ok = ParseMm(v, 0, 100, &mm);
    (name == "--overcut" ? c->overcut_mm : c->blade_offset_mm) = mm;
  } else if (name == "--layers") {
    ok = ParseLayers(v, &c->layers);
  } else if (name == "--weed-border") {
    double mm = 0;
    ok = value.empty() || ParseMm(v, 0, 1000, &mm);
    c->weed_border_mm = mm;
  } else if (name == "--passes") {
    c->passes = true;
  } else if (name == "--registration-marks") {
    c->registration_marks = true;
  } else if (name == "--by-colour") {
    c->by_colour = true;
  } else if (name == "--sort") {
    c->sort = true;
  } else {
    ok = false;
  }
  if (!ok) {
    for (const PlotChoiceOption& o : PlotChoiceOptions()) {
      if (name == o.name && o.needs != nullptr) *error = o.needs;
    }
    if (error->empty()) *error = "unknown option " + name;
  }
  return ok;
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

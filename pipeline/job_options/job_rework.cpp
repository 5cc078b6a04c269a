#include "pipeline/job_options/job_rework.h"

#include <algorithm>

#include "pipeline/job_options/contour_sort.h"
#include "pipeline/job_options/drag_knife.h"
#include "pipeline/job_options/job_frame.h"
#include "pipeline/job_options/start_point.h"
#include "pipeline/job_options/tool_path.h"
#include "pipeline/pass_plan.h"

namespace {

std::string List(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
  return text.empty() ? "none" : text;
}

const DesignCommand* Find(const std::vector<DesignCommand>& state, DesignOp op) {
  for (const DesignCommand& s : state) {
    if (s.op == op) return &s;
  }
  return nullptr;
}

void SetDepth(std::vector<DesignCommand>* state, double depth_cm) {
  state->erase(std::remove_if(state->begin(), state->end(), [](const DesignCommand& s) { return s.op == DesignOp::Depth; }),
               state->end());
  DesignCommand d;
  d.op = DesignOp::Depth;
  d.depth = depth_cm;
  state->push_back(d);
}

ToolPathSpec SpecOf(const JobSettings& s) {
  ToolPathSpec spec;
  spec.mode = s.tool_path();
  spec.radius_cm = s.tool_radius_cm() + s.rout.gap;
  spec.step_cm = s.step_over_cm();
  spec.fill_style = s.rout.fill_style == 7 ? 5 : s.rout.fill_style;
  spec.fill_angle_deg = s.rout.fill_angle;
  spec.reverse = s.rout.direction != 0;
  return spec;
}

}  // namespace

bool ReworkedJob::Build(const std::string& path, const JobSettings& settings, const DesignBounds& scanned,
                        std::string* error) {
  settings_ = settings;
  if (!ReadJobDesign(path, &design_, error)) return false;
  if (!SelectLayers(error) || !CutToolPaths(error)) return false;
  DesignBounds objects = CommandBounds(JobCommands(design_), scanned);
  if (settings_.sorted()) Sort({objects.min_x, objects.min_y});
  for (JobBlock& b : design_.blocks) {
    for (JobPath& p : b.paths) MoveStartPoint(&p, settings_.start_point());
  }
  double margin = settings_.weed_border() ? settings_.weed_margin_cm : 0;
  border_.clear();
  marks_.clear();
  if (settings_.cuts_weed_border() && !objects.empty) border_.push_back(WeedBorder(objects, margin));
  if (!objects.empty) marks_ = RegistrationMarks(objects, margin);
  // The extent holds the border's room, cut or not, and the marks where a
  // job may cut them (a job cut by colour: when the dialog asks).
  JobDesign all = design_;
  JobBlock extent;
  if (settings_.weed_border() && !objects.empty) extent.paths.push_back(WeedBorder(objects, margin));
  if (settings_.registration_marks || settings_.by_colour()) extent.paths.insert(extent.paths.end(), marks_.begin(), marks_.end());
  all.blocks.push_back(extent);
  bounds_ = CommandBounds(JobCommands(all), scanned);
  return true;
}

bool ReworkedJob::SelectLayers(std::string* error) {
  if (!settings_.selected_only()) return true;
  std::vector<int> used = design_.Layers();
  const std::vector<int>& chosen = settings_.selected_layers;
  for (JobBlock& b : design_.blocks) {
    if (std::find(chosen.begin(), chosen.end(), b.layer) == chosen.end()) b.paths.clear();
  }
  if (design_.Layers().empty()) {
    *error = "the design has nothing on layer(s) " + List(chosen) + " (it uses layers " + List(used) + "): nothing was sent";
    return false;
  }
  return true;
}

bool ReworkedJob::CutToolPaths(std::string* error) {
  if (settings_.tool_path() == ToolPathMode::Off) return true;
  ToolPathSpec spec = SpecOf(settings_);
  for (JobBlock& b : design_.blocks) {
    std::vector<JobPath> paths;
    if (!MakeToolPaths(b.paths, spec, &paths, error)) return false;
    b.paths = std::move(paths);
  }
  return true;
}

// Blocks alike (same layer, pen, tool, depth) are sorted as one unless the
// sort keeps within paragraphs, the blocks as the design has them.
void ReworkedJob::Sort(Point2 from) {
  if ((settings_.cut.sort_flags & kSortParagraphs) == 0) {
    for (std::size_t i = 0; i < design_.blocks.size(); ++i) {
      for (std::size_t j = i + 1; j < design_.blocks.size(); ++j) {
        JobBlock& a = design_.blocks[i];
        JobBlock& b = design_.blocks[j];
        if (b.paths.empty() || !a.SameState(b)) continue;
        a.paths.insert(a.paths.end(), std::make_move_iterator(b.paths.begin()), std::make_move_iterator(b.paths.end()));
        b.paths.clear();
      }
    }
  }
  for (JobBlock& b : design_.blocks) {
    SortPaths(&b.paths, settings_.cut.sort_flags, from);
    if (!b.paths.empty()) from = b.paths.back().end();
  }
}

double ReworkedJob::LayerDepth(int layer) const {
  auto set = layer_depth_.find(layer);
  if (set != layer_depth_.end()) return set->second;
  for (const JobBlock& b : design_.blocks) {
    if (b.layer != layer || b.paths.empty()) continue;
    if (const DesignCommand* d = Find(b.state, DesignOp::Depth)) return d->depth;
  }
  if (settings_.cut_in_passes && settings_.rout.depth > 0) return settings_.rout.depth;
  return settings_.default_depth_cm;
}

JobDesign ReworkedJob::LayerDesign(int layer) const {
  JobDesign out;
  for (const JobBlock& b : design_.blocks) {
    if (layer >= 0 && b.layer != layer) continue;
    out.blocks.push_back(b);
    auto set = layer_depth_.find(b.layer);
    if (set != layer_depth_.end()) SetDepth(&out.blocks.back().state, set->second);
  }
  if (out.blocks.empty()) return out;
  // The frame is cut as the layer's first block is (the marks) and as its
  // last is (the border).
  auto frame = [](const JobBlock& like, const std::vector<JobPath>& paths) {
    JobBlock b;
    b.layer = like.layer;
    b.state = like.state;
    b.paths = paths;
    return b;
  };
  if (!border_.empty()) out.blocks.push_back(frame(out.blocks.back(), border_));
  if ((settings_.registration_marks || marks_asked_) && !marks_.empty()) out.blocks.insert(out.blocks.begin(), frame(out.blocks.front(), marks_));
  return out;
}

// Every path of a block deeper than one pass goes out once per pass, each
// at its pass's depth, before the next path.
void ReworkedJob::CutInPasses(JobDesign* design) const {
  JobDesign out;
  for (const JobBlock& b : design->blocks) {
    const DesignCommand* d = Find(b.state, DesignOp::Depth);
    double fallback = settings_.rout.depth > 0 ? settings_.rout.depth : settings_.default_depth_cm;
    double target = d != nullptr ? d->depth : fallback;
    PassPlan plan = MakePassPlan(settings_.rout.tool.DepthPerPass, target);
    if (target <= 0) {
      out.blocks.push_back(b);
      continue;
    }
    for (const JobPath& p : b.paths) {
      for (int pass = 1; pass <= (p.three_d() ? 1 : plan.count); ++pass) {
        JobBlock one;
        one.layer = b.layer;
        one.state = b.state;
        SetDepth(&one.state, p.three_d() ? target : plan.DepthOf(pass));
        one.paths.push_back(p);
        out.blocks.push_back(std::move(one));
      }
    }
  }
  *design = std::move(out);
}

std::vector<DesignCommand> ReworkedJob::Commands(int layer) const {
  JobDesign design = LayerDesign(layer);
  if (settings_.cut_in_passes) CutInPasses(&design);
  if (settings_.blade_offset_cm() > 0 || settings_.overcut_cm() > 0) {
    KnifeSpec knife;
    knife.offset_cm = settings_.blade_offset_cm();
    knife.overcut_cm = settings_.overcut_cm();
    knife.tolerance_cm = settings_.flatten_tolerance_cm();
    for (JobBlock& b : design.blocks) {
      for (JobPath& p : b.paths) {
        if (!p.three_d()) p = KnifePath(p, knife);
      }
    }
  }
  return JobCommands(design);
}

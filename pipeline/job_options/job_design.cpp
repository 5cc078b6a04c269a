#include "pipeline/job_options/job_design.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "pipeline/formats/design_input.h"

namespace {

bool IsStep(DesignOp op) { return op == DesignOp::Line || op == DesignOp::Arc || op == DesignOp::Line3d; }
bool IsState(DesignOp op) {
  return op == DesignOp::Pen || op == DesignOp::Tool || op == DesignOp::Depth || op == DesignOp::Material;
}

bool SameRequest(const DesignCommand& a, const DesignCommand& b) {
  return a.op == b.op && a.number == b.number && a.turret == b.turret && a.xy_speed == b.xy_speed &&
         a.z_speed == b.z_speed && a.w_speed == b.w_speed && a.dwell == b.dwell && a.thickness == b.thickness &&
         a.depth == b.depth && a.name == b.name && a.library_tool == b.library_tool && a.pass_depth == b.pass_depth;
}

// Replaces the request of c's kind (or adds it) and moves it last.
void SetState(std::vector<DesignCommand>* state, const DesignCommand& c) {
  state->erase(std::remove_if(state->begin(), state->end(), [&](const DesignCommand& s) { return s.op == c.op; }),
               state->end());
  state->push_back(c);
}

}  // namespace

bool JobPath::closed() const {
  if (steps.empty()) return false;
  Point2 e = end();
  return std::hypot(e.x - start.x, e.y - start.y) < 1e-7;
}

bool JobPath::three_d() const {
  return std::any_of(steps.begin(), steps.end(), [](const DesignCommand& c) { return c.op == DesignOp::Line3d; });
}

Point2 JobPath::end() const { return steps.empty() ? start : Point2{steps.back().x, steps.back().y}; }

bool JobBlock::SameState(const JobBlock& other) const {
  if (layer != other.layer || state.size() != other.state.size()) return false;
  for (const DesignCommand& s : state) {
    bool found = std::any_of(other.state.begin(), other.state.end(), [&](const DesignCommand& o) { return SameRequest(s, o); });
    if (!found) return false;
  }
  return true;
}

std::vector<int> JobDesign::Layers() const {
  std::set<int> layers;
  for (const JobBlock& b : blocks) {
    if (!b.paths.empty()) layers.insert(b.layer);
  }
  return {layers.begin(), layers.end()};
}

bool ReadJobDesign(const std::string& path, JobDesign* design, std::string* error) {
  design->blocks.assign(1, JobBlock{});
  std::unique_ptr<DesignStream> stream = OpenDesignStream(path, error);
  if (stream == nullptr) return false;
  DesignCommand c;
  Point2 at{};
  bool in_path = false;
  while (stream->Next(&c)) {
    JobBlock* block = &design->blocks.back();
    if (IsState(c.op) || c.op == DesignOp::Layer) {
      if (!block->paths.empty()) {
        JobBlock next;
        next.layer = block->layer;
        next.state = block->state;
        design->blocks.push_back(std::move(next));
        block = &design->blocks.back();
      }
      if (c.op == DesignOp::Layer) {
        block->layer = c.number;
      } else {
        SetState(&block->state, c);
      }
      in_path = false;
      continue;
    }
    if (c.op == DesignOp::Move) {
      at = {c.x, c.y};
      in_path = false;
      continue;
    }
    if (!IsStep(c.op)) continue;
    if (!in_path) {
      JobPath p;
      p.start = at;
      p.line = stream->line_number();
      block->paths.push_back(std::move(p));
      in_path = true;
    }
    block->paths.back().steps.push_back(c);
    at = {c.x, c.y};
  }
  *error = stream->error();
  return error->empty();
}

std::vector<DesignCommand> JobCommands(const JobDesign& design) {
  std::vector<DesignCommand> out;
  std::vector<DesignCommand> sent;  // the requests in force on the device
  int layer = -1;
  for (const JobBlock& b : design.blocks) {
    if (b.paths.empty()) continue;
    if (b.layer != layer) {
      DesignCommand l;
      l.op = DesignOp::Layer;
      l.number = layer = b.layer;
      out.push_back(l);
    }
    for (const DesignCommand& s : b.state) {
      bool same = std::any_of(sent.begin(), sent.end(), [&](const DesignCommand& o) { return SameRequest(s, o); });
      if (same) continue;
      out.push_back(s);
      SetState(&sent, s);
    }
    for (const JobPath& p : b.paths) {
      DesignCommand m;
      m.op = DesignOp::Move;
      m.x = p.start.x;
      m.y = p.start.y;
      out.push_back(m);
      Point2 from = p.start;
      for (DesignCommand s : p.steps) {
        s.start_x = from.x;  // an arc starts where the step before it ended
        s.start_y = from.y;
        out.push_back(s);
        from = {s.x, s.y};
      }
    }
  }
  return out;
}

DesignBounds CommandBounds(const std::vector<DesignCommand>& commands, const DesignBounds& scanned) {
  DesignBounds b = scanned;
  b.empty = true;
  b.min_x = b.min_y = b.max_x = b.max_y = 0;
  std::vector<Point2> points;
  for (const DesignCommand& c : commands) {
    if (!IsStep(c.op)) continue;
    b.Add(c.start_x, c.start_y);
    if (c.op == DesignOp::Arc) {
      FlattenArc(MakeArcRecord(c.start_x, c.start_y, c.x, c.y, c.cx, c.cy, c.clockwise), 0.001, &points);
      for (const Point2& p : points) b.Add(p.x, p.y);
    } else {
      b.Add(c.x, c.y);
    }
  }
  return b;
}

std::vector<Point2> PathPoints(const JobPath& path, double tolerance_cm) {
  std::vector<Point2> out;
  std::vector<Point2> arc;
  Point2 from = path.start;
  for (const DesignCommand& s : path.steps) {
    if (s.op == DesignOp::Arc) {
      FlattenArc(MakeArcRecord(from.x, from.y, s.x, s.y, s.cx, s.cy, s.clockwise), tolerance_cm, &arc);
      out.insert(out.end(), arc.begin(), arc.end());
    } else {
      out.push_back({s.x, s.y});
    }
    from = {s.x, s.y};
  }
  return out;
}

JobPath LinePath(const std::vector<Point2>& points, long line) {
  JobPath p;
  p.line = line;
  if (points.empty()) return p;
  p.start = points.front();
  for (std::size_t i = 1; i < points.size(); ++i) {
    DesignCommand c;
    c.op = DesignOp::Line;
    c.x = points[i].x;
    c.y = points[i].y;
    p.steps.push_back(c);
  }
  return p;
}

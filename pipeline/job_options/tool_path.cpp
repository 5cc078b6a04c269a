#include "pipeline/job_options/tool_path.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pipeline/job_options/arc_refit.h"
#include "pipeline/job_options/clipper_paths.h"
#include "pipeline/job_options/pocket_fill.h"

namespace {

using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

double Round(double v) { return std::round(v * 10) / 10; }

std::string Where(const Path& p) {
  ClipperLib::IntRect r = {p[0].X, p[0].Y, p[0].X, p[0].Y};
  for (const IntPoint& q : p) {
    r.left = std::min(r.left, q.X), r.right = std::max(r.right, q.X);
    r.top = std::min(r.top, q.Y), r.bottom = std::max(r.bottom, q.Y);
  }
  char text[96];
  std::snprintf(text, sizeof text, "%g,%g mm", Round(FromClipper((r.left + r.right) / 2) * 10),
                Round(FromClipper((r.top + r.bottom) / 2) * 10));
  return text;
}

std::string ToolText(const ToolPathSpec& spec) {
  char text[64];
  std::snprintf(text, sizeof text, "%g mm", std::round(spec.radius_cm * 2 * 10 * 1000) / 1000);
  return text;
}

// One shape of the design's area: an outline and its holes (counters).
struct Island {
  Path outer;
  Paths holes;
};

void CollectIslands(const ClipperLib::PolyNode& node, std::vector<Island>* islands) {
  for (const ClipperLib::PolyNode* child : node.Childs) {
    Island island;
    island.outer = child->Contour;
    for (const ClipperLib::PolyNode* hole : child->Childs) {
      island.holes.push_back(hole->Contour);
      CollectIslands(*hole, islands);  // shapes standing inside a counter
    }
    islands->push_back(std::move(island));
  }
}

// The design's closed paths as areas (even-odd), shape by shape.
std::vector<Island> Islands(const std::vector<const JobPath*>& closed, double tolerance_cm) {
  ClipperLib::Clipper clipper;
  for (const JobPath* p : closed) {
    std::vector<Point2> points = PathPoints(*p, tolerance_cm);
    points.insert(points.begin(), p->start);
    Path path = ToClipper(points);
    if (path.size() >= 3) clipper.AddPath(path, ClipperLib::ptSubject, true);
  }
  ClipperLib::PolyTree tree;
  clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
  std::vector<Island> islands;
  CollectIslands(tree, &islands);
  return islands;
}

bool LiesIn(const Path& inner, const Path& outer) {
  return !inner.empty() && ClipperLib::PointInPolygon(inner.front(), outer) != 0;
}

// Every counter of the island still has a path inside it after an outside
// offset; false with *error naming the first that has none.
bool CountersKept(const Island& island, const Paths& result, const ToolPathSpec& spec, std::string* error) {
  for (const Path& hole : island.holes) {
    bool kept = std::any_of(result.begin(), result.end(), [&](const Path& r) {
      return !ClipperLib::Orientation(r) && LiesIn(r, hole);
    });
    if (!kept) {
      *error = "the tool (" + ToolText(spec) + " across) does not fit in the counter around " + Where(hole) +
               " of the design: it would not be cut";
      return false;
    }
  }
  return true;
}

// An inside offset left something of the island: an outline inside it and
// in none of its counters.
bool ShapeKept(const Island& island, const Paths& result) {
  return std::any_of(result.begin(), result.end(), [&](const Path& r) {
    if (!ClipperLib::Orientation(r) || !LiesIn(r, island.outer)) return false;
    return std::none_of(island.holes.begin(), island.holes.end(), [&](const Path& h) { return LiesIn(r, h); });
  });
}

void AddRings(const Paths& rings, const ToolPathSpec& spec, long line, std::vector<JobPath>* out) {
  for (Path ring : rings) {
    if (ring.size() < 3) continue;
    if (spec.reverse) std::reverse(ring.begin(), ring.end());
    std::vector<Point2> points = FromClipper(ring);
    points.push_back(points.front());
    out->push_back(RefitArcs(points, spec.curve_tolerance_cm * 2, line));
  }
}

}  // namespace

bool MakeToolPaths(const std::vector<JobPath>& paths, const ToolPathSpec& spec, std::vector<JobPath>* out,
                   std::string* error) {
  std::vector<const JobPath*> closed;
  for (const JobPath& p : paths) {
    if (spec.mode != ToolPathMode::OnLine && p.closed() && !p.three_d()) {
      closed.push_back(&p);
    } else {
      out->push_back(p);
    }
  }
  if (closed.empty()) return true;
  long line = closed.front()->line;
  // The whole area at once: where two shapes stand closer than the tool,
  // an outside cut goes round both rather than into either.
  std::vector<Island> islands = Islands(closed, spec.curve_tolerance_cm);
  Paths area;
  for (const Island& island : islands) {
    area.push_back(island.outer);
    area.insert(area.end(), island.holes.begin(), island.holes.end());
  }
  bool outside = spec.mode == ToolPathMode::Outside;
  Paths rings = OffsetArea(area, outside ? spec.radius_cm : -spec.radius_cm, spec.curve_tolerance_cm);
  for (const Island& island : islands) {
    if (outside && !CountersKept(island, rings, spec, error)) return false;
    if (!outside && !ShapeKept(island, rings)) {
      *error = "the tool (" + ToolText(spec) + " across) is larger than the shape around " + Where(island.outer) +
               " of the design: nothing of it could be cut";
      return false;
    }
  }
  if (spec.mode == ToolPathMode::Pocket) {
    std::vector<JobPath> fill = PocketFill(rings, spec);
    for (JobPath& f : fill) f.line = line;
    out->insert(out->end(), fill.begin(), fill.end());
  } else {
    AddRings(rings, spec, line, out);
  }
  return true;
}

std::vector<JobPath> RingPaths(const ClipperLib::Paths& rings, const ToolPathSpec& spec) {
  std::vector<JobPath> out;
  AddRings(rings, spec, 0, &out);
  return out;
}

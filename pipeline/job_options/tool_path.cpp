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

ClipperLib::IntRect Box(const Path& p) {
  ClipperLib::IntRect r = {p[0].X, p[0].Y, p[0].X, p[0].Y};
  for (const IntPoint& q : p) {
    r.left = std::min(r.left, q.X), r.right = std::max(r.right, q.X);
    r.top = std::min(r.top, q.Y), r.bottom = std::max(r.bottom, q.Y);
  }
  return r;
}

std::string Where(const Path& p) {
  ClipperLib::IntRect r = Box(p);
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

// The offset's rings by the X of their first point, each with its way
// round, so that the rings in a shape are found without looking at all.
class RingIndex {
 public:
  explicit RingIndex(const Paths& rings) {
    for (const Path& r : rings) {
      if (!r.empty()) entries_.push_back({r.front().X, ClipperLib::Orientation(r), &r});
    }
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.x < b.x; });
  }
  // Whether a ring of the way round `outline` (an outline, else a hole)
  // lies in `area` and meets `also`.
  template <typename Also>
  bool AnyIn(const Path& area, bool outline, Also also) const {
    if (area.empty()) return false;
    ClipperLib::IntRect box = Box(area);
    auto at = std::lower_bound(entries_.begin(), entries_.end(), box.left,
                               [](const Entry& e, ClipperLib::cInt x) { return e.x < x; });
    for (; at != entries_.end() && at->x <= box.right; ++at) {
      const ClipperLib::cInt y = at->ring->front().Y;
      if (at->outline != outline || y < box.top || y > box.bottom) continue;
      if (LiesIn(*at->ring, area) && also(*at->ring)) return true;
    }
    return false;
  }

 private:
  struct Entry {
    ClipperLib::cInt x;
    bool outline;
    const Path* ring;
  };
  std::vector<Entry> entries_;
};

// Every counter of the island still has a path inside it after an outside
// offset; false with *error naming the first that has none.
bool CountersKept(const Island& island, const RingIndex& result, const ToolPathSpec& spec, std::string* error) {
  for (const Path& hole : island.holes) {
    if (!result.AnyIn(hole, false, [](const Path&) { return true; })) {
      *error = "the tool (" + ToolText(spec) + " across) does not fit in the counter around " + Where(hole) +
               " of the design: it would not be cut";
      return false;
    }
  }
  return true;
}

// An inside offset left something of the island: an outline inside it and
// in none of its counters.
bool ShapeKept(const Island& island, const RingIndex& result) {
  return result.AnyIn(island.outer, true, [&](const Path& r) {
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
  const RingIndex index(rings);
  for (const Island& island : islands) {
    if (outside && !CountersKept(island, index, spec, error)) return false;
    if (!outside && !ShapeKept(island, index)) {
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

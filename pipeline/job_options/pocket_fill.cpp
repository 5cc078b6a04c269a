#include "pipeline/job_options/pocket_fill.h"

#include <algorithm>
#include <cmath>

#include "pipeline/job_options/clipper_paths.h"

namespace {

using ClipperLib::Paths;

// Rings a step apart from the outline of the reach inward, and, where the
// middle is farther than a radius from the last ring, the outline of what
// is left there.
std::vector<Paths> Rings(const Paths& reach, const ToolPathSpec& spec) {
  std::vector<Paths> rings{reach};
  double inset = 0;
  while (true) {
    Paths next = OffsetArea(reach, -(inset + spec.step_cm), spec.curve_tolerance_cm);
    if (next.empty()) break;
    inset += spec.step_cm;
    rings.push_back(std::move(next));
  }
  Paths middle = OffsetArea(reach, -(inset + spec.radius_cm), spec.curve_tolerance_cm);
  if (!middle.empty()) rings.push_back(std::move(middle));
  return rings;
}

// Lines across the reach at the fill angle, a step apart, clipped to it.
std::vector<JobPath> Sweeps(const Paths& reach, const ToolPathSpec& spec) {
  double a = spec.fill_angle_deg * M_PI / 180;
  double ux = std::cos(a), uy = std::sin(a);  // along the lines
  double vx = -uy, vy = ux;                   // across them
  double lo_u = 1e300, hi_u = -1e300, lo_v = 1e300, hi_v = -1e300;
  for (const ClipperLib::Path& ring : reach) {
    for (const Point2& p : FromClipper(ring)) {
      double u = p.x * ux + p.y * uy, v = p.x * vx + p.y * vy;
      lo_u = std::min(lo_u, u), hi_u = std::max(hi_u, u), lo_v = std::min(lo_v, v), hi_v = std::max(hi_v, v);
    }
  }
  std::vector<JobPath> out;
  if (lo_u > hi_u) return out;
  // Lines evenly between the reach's edges, no more than a step apart.
  int count = std::max(1, static_cast<int>(std::ceil((hi_v - lo_v) / spec.step_cm - 1e-9)));
  double gap = (hi_v - lo_v) / count;
  for (int k = 0; k <= count; ++k) {
    double v = lo_v + k * gap;
    std::vector<Point2> line = {{(lo_u - 1) * ux + v * vx, (lo_u - 1) * uy + v * vy},
                                {(hi_u + 1) * ux + v * vx, (hi_u + 1) * uy + v * vy}};
    ClipperLib::Clipper clipper;
    clipper.AddPath(ToClipper(line), ClipperLib::ptSubject, false);
    clipper.AddPaths(reach, ClipperLib::ptClip, true);
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    Paths pieces;
    ClipperLib::OpenPathsFromPolyTree(tree, pieces);
    std::vector<std::vector<Point2>> lines;
    for (const ClipperLib::Path& piece : pieces) {
      std::vector<Point2> points = FromClipper(piece);
      // Each piece from its low end along the line's direction.
      if ((points.back().x - points.front().x) * ux + (points.back().y - points.front().y) * uy < 0) {
        std::reverse(points.begin(), points.end());
      }
      lines.push_back(points);
    }
    std::sort(lines.begin(), lines.end(), [&](const auto& l, const auto& r) {
      return l.front().x * ux + l.front().y * uy < r.front().x * ux + r.front().y * uy;
    });
    bool turned = spec.fill_style == 1 && k % 2 == 1;  // S-sweep: every other line back
    if (turned) {
      std::reverse(lines.begin(), lines.end());
      for (auto& l : lines) std::reverse(l.begin(), l.end());
    }
    for (const auto& l : lines) out.push_back(LinePath(l, 0));
  }
  return out;
}

}  // namespace

std::vector<JobPath> PocketFill(const Paths& reach, const ToolPathSpec& spec) {
  std::vector<JobPath> out;
  if (spec.fill_style == 1 || spec.fill_style == 2) {
    out = Sweeps(reach, spec);
    std::vector<JobPath> outline = RingPaths(reach, spec);
    out.insert(out.end(), outline.begin(), outline.end());
    return out;
  }
  if (spec.fill_style == 0) return RingPaths(reach, spec);
  std::vector<Paths> rings = Rings(reach, spec);
  if (spec.fill_style == 4 || spec.fill_style == 6) std::reverse(rings.begin(), rings.end());
  for (const Paths& ring : rings) {
    std::vector<JobPath> paths = RingPaths(ring, spec);
    out.insert(out.end(), paths.begin(), paths.end());
  }
  return out;
}

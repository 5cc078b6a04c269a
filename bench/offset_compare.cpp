#include "bench/offset_compare.h"

#include <boost/geometry.hpp>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "pipeline/job_options/clipper_paths.h"

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false>;  // outlines counter-clockwise, as Clipper's
using BArea = bg::model::multi_polygon<BPolygon>;

constexpr double kToleranceCm = 0.0001;  // how finely the tool paths follow curves

struct Segment {
  Point2 a, b;
};

// The shapes as one area (even-odd: counters are holes), as the tool paths
// read them.
void ReadArea(const std::vector<JobPath>& closed, ClipperLib::PolyTree* tree) {
  ClipperLib::Clipper clipper;
  for (const JobPath& p : closed) {
    std::vector<Point2> points = PathPoints(p, kToleranceCm);
    points.insert(points.begin(), p.start);
    ClipperLib::Path path = ToClipper(points);
    if (path.size() >= 3) clipper.AddPath(path, ClipperLib::ptSubject, true);
  }
  clipper.Execute(ClipperLib::ctUnion, *tree, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
}

BPolygon::ring_type Ring(const ClipperLib::Path& path) {
  BPolygon::ring_type ring;
  for (const Point2& p : FromClipper(path)) ring.push_back(BPoint(p.x, p.y));
  if (!ring.empty()) ring.push_back(ring.front());
  return ring;
}

// Each outline with its holes; shapes standing in a hole too.
void AddShapes(const ClipperLib::PolyNode& node, BArea* area) {
  for (const ClipperLib::PolyNode* outer : node.Childs) {
    BPolygon polygon;
    polygon.outer() = Ring(outer->Contour);
    for (const ClipperLib::PolyNode* hole : outer->Childs) {
      polygon.inners().push_back(Ring(hole->Contour));
      AddShapes(*hole, area);
    }
    area->push_back(std::move(polygon));
  }
}

void AddSegments(const std::vector<Point2>& ring, std::vector<Segment>* out) {
  for (std::size_t i = 0; i < ring.size(); ++i) out->push_back({ring[i], ring[(i + 1) % ring.size()]});
}

double SegmentDistance(Point2 p, const Segment& s) {
  double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / l2, 0.0, 1.0) : 0;
  return std::hypot(p.x - s.a.x - t * dx, p.y - s.a.y - t * dy);
}

// Segments by the cells of a grid they cross, for the nearest search.
class SegmentGrid {
 public:
  static constexpr double kCell = 0.05;  // cm; also the farthest a search looks

  explicit SegmentGrid(const std::vector<Segment>& segments) : segments_(segments) {
    for (std::size_t i = 0; i < segments.size(); ++i) {
      const Segment& s = segments[i];
      long x0 = Cell(std::min(s.a.x, s.b.x)), x1 = Cell(std::max(s.a.x, s.b.x));
      long y0 = Cell(std::min(s.a.y, s.b.y)), y1 = Cell(std::max(s.a.y, s.b.y));
      for (long x = x0; x <= x1; ++x) {
        for (long y = y0; y <= y1; ++y) cells_[Key(x, y)].push_back(static_cast<int>(i));
      }
    }
  }
  // The distance from p to the nearest segment, at most kCell.
  double Nearest(Point2 p) const {
    double best = kCell;
    long cx = Cell(p.x), cy = Cell(p.y);
    for (long x = cx - 1; x <= cx + 1; ++x) {
      for (long y = cy - 1; y <= cy + 1; ++y) {
        auto found = cells_.find(Key(x, y));
        if (found == cells_.end()) continue;
        for (int i : found->second) best = std::min(best, SegmentDistance(p, segments_[static_cast<std::size_t>(i)]));
      }
    }
    return best;
  }

 private:
  static long Cell(double v) { return static_cast<long>(std::floor(v / kCell)); }
  static long long Key(long x, long y) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(y); }
  const std::vector<Segment>& segments_;
  std::unordered_map<long long, std::vector<int>> cells_;
};

// The largest distance from a point of `from` (its vertices and the middles
// of its segments) to the outline of `to`, at most SegmentGrid::kCell.
double Apart(const std::vector<Segment>& from, const std::vector<Segment>& to) {
  SegmentGrid grid(to);
  double worst = 0;
  for (const Segment& f : from) {
    for (Point2 p : {f.a, Point2{(f.a.x + f.b.x) / 2, (f.a.y + f.b.y) / 2}}) worst = std::max(worst, grid.Nearest(p));
  }
  return worst;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

template <typename Fn>
double Milliseconds(Fn fn) {
  auto start = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

std::vector<JobPath> ClosedPaths(const JobDesign& design) {
  std::vector<JobPath> closed;
  for (const JobBlock& b : design.blocks) {
    for (const JobPath& p : b.paths) {
      if (p.closed() && !p.three_d()) closed.push_back(p);
    }
  }
  return closed;
}

OffsetComparison CompareOffsets(const std::vector<JobPath>& closed, double radius_cm, int rounds) {
  OffsetComparison c;
  ClipperLib::PolyTree tree;
  ReadArea(closed, &tree);
  ClipperLib::Paths flat;
  ClipperLib::PolyTreeToPaths(tree, flat);
  c.shapes = flat.size();
  BArea area;
  AddShapes(tree, &area);
  // Boost's circles in as many points as keep its chords within the
  // tolerance Clipper is given.
  const int per_circle = static_cast<int>(std::ceil(M_PI / std::acos(1 - kToleranceCm / radius_cm)));
  bg::strategy::buffer::distance_symmetric<double> distance(radius_cm);
  bg::strategy::buffer::join_round join(per_circle);
  bg::strategy::buffer::end_round end(per_circle);
  bg::strategy::buffer::point_circle point(per_circle);
  bg::strategy::buffer::side_straight side;

  ClipperLib::Paths by_clipper;
  BArea by_boost;
  std::vector<double> clipper_ms, boost_ms;
  for (int r = 0; r < rounds; ++r) {
    clipper_ms.push_back(Milliseconds([&] { by_clipper = OffsetArea(flat, radius_cm, kToleranceCm); }));
    boost_ms.push_back(Milliseconds([&] {
      by_boost.clear();
      bg::buffer(area, by_boost, distance, side, join, end, point);
    }));
  }
  c.clipper_ms = Median(clipper_ms);
  c.boost_ms = Median(boost_ms);

  std::vector<Segment> clipper_outline, boost_outline;
  for (const ClipperLib::Path& p : by_clipper) {
    c.clipper_points += p.size();
    AddSegments(FromClipper(p), &clipper_outline);
  }
  auto add_ring = [&](const BPolygon::ring_type& ring) {
    std::vector<Point2> points;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) points.push_back({ring[i].x(), ring[i].y()});
    c.boost_points += points.size();
    AddSegments(points, &boost_outline);
  };
  for (const BPolygon& p : by_boost) {
    add_ring(p.outer());
    for (const auto& inner : p.inners()) add_ring(inner);
  }
  c.apart_mm = std::max(Apart(clipper_outline, boost_outline), Apart(boost_outline, clipper_outline)) * 10;
  return c;
}

#include "pipeline/job_options/contour_sort.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pipeline/job_options/job_settings.h"
#include "pipeline/job_options/tour_improve.h"

namespace {

// The sort's work budget: kWorkPerPath steps a path, and kWorkPerSmallPath
// more for each of the first kSmallPaths paths (a small design is given the
// time to try kicks, a large one only to settle).
constexpr int64_t kWorkPerPath = 1000;
constexpr int64_t kWorkPerSmallPath = 4000, kSmallPaths = 1000;

struct Box {
  double x0, y0, x1, y1;
  bool Holds(const Box& b) const { return x0 <= b.x0 && y0 <= b.y0 && x1 >= b.x1 && y1 >= b.y1; }
};

Box BoxOf(const std::vector<Point2>& ring) {
  Box b{1e300, 1e300, -1e300, -1e300};
  for (const Point2& p : ring) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
  return b;
}

bool InsideRing(Point2 p, const std::vector<Point2>& ring) {
  bool in = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
        p.x < (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x) {
      in = !in;
    }
  }
  return in;
}

// Lengths within a design (at most 100 m) need none of hypot's care.
double Distance(Point2 a, Point2 b) {
  double dx = a.x - b.x, dy = a.y - b.y;
  return std::sqrt(dx * dx + dy * dy);
}

// For each closed path, how many closed paths it holds (each must be cut
// first), and for each, the paths that hold it.
struct Nesting {
  std::vector<int> held;                  // paths inside path i not yet cut
  std::vector<std::vector<int>> holders;  // paths around path i
};

Nesting FindNesting(const std::vector<JobPath>& paths) {
  const std::size_t n = paths.size();
  Nesting nest{std::vector<int>(n, 0), std::vector<std::vector<int>>(n)};
  std::vector<std::vector<Point2>> rings(n);
  std::vector<Box> boxes(n);
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) {
    rings[i] = PathPoints(paths[i], 0.01);
    rings[i].insert(rings[i].begin(), paths[i].start);
    boxes[i] = BoxOf(rings[i]);
    order[i] = i;
  }
  // Paths by the left edge of their box: a holder starts left of what it
  // holds, so only those that start before can hold. Only a closed path
  // holds; what it holds, open or closed, is cut first.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return boxes[a].x0 < boxes[b].x0; });
  auto holds = [&](std::size_t i, std::size_t j) {
    return paths[i].closed() && boxes[i].Holds(boxes[j]) && InsideRing(paths[j].start, rings[i]);
  };
  for (std::size_t a = 0; a < n; ++a) {
    std::size_t i = order[a];
    for (std::size_t b = a + 1; b < n && boxes[order[b]].x0 <= boxes[i].x1; ++b) {
      std::size_t j = order[b];
      if (holds(i, j)) {
        ++nest.held[i];
        nest.holders[j].push_back(static_cast<int>(i));
      } else if (holds(j, i)) {
        ++nest.held[j];
        nest.holders[i].push_back(static_cast<int>(j));
      }
    }
  }
  return nest;
}

// A uniform grid of the paths' end points for the nearest search.
class EndGrid {
 public:
  EndGrid(const std::vector<JobPath>& paths, const std::vector<bool>& ready) : paths_(paths) {
    Box b{1e300, 1e300, -1e300, -1e300};
    for (const JobPath& p : paths) {
      for (Point2 q : {p.start, p.end()}) b = {std::min(b.x0, q.x), std::min(b.y0, q.y), std::max(b.x1, q.x), std::max(b.y1, q.y)};
    }
    box_ = b;
    side_ = std::max<std::size_t>(1, static_cast<std::size_t>(std::sqrt(static_cast<double>(paths.size()))));
    cell_w_ = std::max((b.x1 - b.x0) / side_, 1e-9);
    cell_h_ = std::max((b.y1 - b.y0) / side_, 1e-9);
    cells_.resize(side_ * side_);
    for (std::size_t i = 0; i < paths.size(); ++i) {
      if (ready[i]) Add(static_cast<int>(i));
    }
  }
  void Add(int i) {
    for (Point2 q : Ends(i)) cells_[Cell(q)].push_back(i);
  }
  void Remove(int i) {
    for (Point2 q : Ends(i)) {
      auto& c = cells_[Cell(q)];
      c.erase(std::remove(c.begin(), c.end(), i), c.end());
    }
  }
  // The ready path with an end nearest to p; -1 when none is left.
  int Nearest(Point2 p, bool* from_end) const {
    long cx = Column(p.x), cy = Row(p.y);
    int best = -1;
    double best_d = std::numeric_limits<double>::infinity();
    for (long ring = 0; ring <= static_cast<long>(side_); ++ring) {
      // Cells beyond this ring are at least ring-1 cells away.
      double reach = (ring - 1) * std::min(cell_w_, cell_h_);
      if (best >= 0 && reach > best_d) break;
      for (long y = cy - ring; y <= cy + ring; ++y) {
        for (long x = cx - ring; x <= cx + ring; ++x) {
          if (std::max(std::labs(x - cx), std::labs(y - cy)) != ring) continue;
          if (x < 0 || y < 0 || x >= static_cast<long>(side_) || y >= static_cast<long>(side_)) continue;
          for (int i : cells_[y * side_ + x]) Consider(i, p, &best, &best_d, from_end);
        }
      }
    }
    return best;
  }

 private:
  std::vector<Point2> Ends(int i) const {
    const JobPath& p = paths_[i];
    if (p.closed()) return {p.start};
    return {p.start, p.end()};
  }
  void Consider(int i, Point2 p, int* best, double* best_d, bool* from_end) const {
    const JobPath& path = paths_[i];
    double d = Distance(p, path.start);
    if (d < *best_d || (d == *best_d && i < *best)) *best = i, *best_d = d, *from_end = false;
    if (!path.closed()) {
      double e = Distance(p, path.end());
      if (e < *best_d) *best = i, *best_d = e, *from_end = true;
    }
  }
  long Column(double x) const { return std::clamp<long>(static_cast<long>((x - box_.x0) / cell_w_), 0, side_ - 1); }
  long Row(double y) const { return std::clamp<long>(static_cast<long>((y - box_.y0) / cell_h_), 0, side_ - 1); }
  std::size_t Cell(Point2 q) const { return Row(q.y) * side_ + Column(q.x); }

  const std::vector<JobPath>& paths_;
  Box box_{};
  std::size_t side_ = 1;
  double cell_w_ = 1, cell_h_ = 1;
  std::vector<std::vector<int>> cells_;
};

JobPath Reversed(const JobPath& p) {
  JobPath r;
  r.line = p.line;
  r.start = p.end();
  Point2 from = p.start;
  std::vector<Point2> starts;
  for (const DesignCommand& s : p.steps) {
    starts.push_back(from);
    from = {s.x, s.y};
  }
  for (std::size_t k = p.steps.size(); k-- > 0;) {
    DesignCommand s = p.steps[k];
    s.x = starts[k].x;
    s.y = starts[k].y;
    if (s.op == DesignOp::Arc) s.clockwise = !s.clockwise;
    if (s.op == DesignOp::Line3d) s.z = k > 0 ? p.steps[k - 1].z : 0;
    r.steps.push_back(s);
  }
  return r;
}

// The nearest path next, then the order shortened (pipeline/job_options/
// tour_improve.h) within the work budget.
void NearestSort(std::vector<JobPath>* paths, Point2 from) {
  const std::size_t n = paths->size();
  Nesting nest = FindNesting(*paths);
  std::vector<bool> ready(n);
  for (std::size_t i = 0; i < n; ++i) ready[i] = nest.held[i] == 0;
  EndGrid grid(*paths, ready);
  Tour tour;
  tour.order.reserve(n);
  tour.flipped.assign(n, 0);
  std::vector<TourPath> ends(n);
  for (std::size_t i = 0; i < n; ++i) {
    const JobPath& p = (*paths)[i];
    // A 3-D path keeps its direction: its depths belong to its course.
    ends[i] = {p.start, p.end(), !p.closed() && !p.three_d()};
  }
  Point2 at = from;
  for (std::size_t k = 0; k < n; ++k) {
    bool from_end = false;
    int i = grid.Nearest(at, &from_end);
    if (i < 0) break;  // cannot happen: some path is always ready
    grid.Remove(i);
    tour.order.push_back(i);
    tour.flipped[i] = from_end && ends[i].reversible;
    at = tour.flipped[i] ? ends[i].start : ends[i].end;
    for (int holder : nest.holders[i]) {
      if (--nest.held[holder] == 0) grid.Add(holder);
    }
  }
  const int64_t count = static_cast<int64_t>(n);
  ImproveTour(ends, nest.holders, from, kWorkPerPath * count + kWorkPerSmallPath * std::min(count, kSmallPaths), &tour);
  std::vector<JobPath> order;
  order.reserve(n);
  for (int i : tour.order) order.push_back(tour.flipped[i] ? Reversed((*paths)[i]) : std::move((*paths)[i]));
  *paths = std::move(order);
}

// Horizontally or vertically by the paths' boxes; paths inside others first.
void AxisSort(std::vector<JobPath>* paths, bool vertical) {
  std::vector<std::pair<double, std::size_t>> keys;
  std::vector<Box> boxes;
  for (std::size_t i = 0; i < paths->size(); ++i) {
    std::vector<Point2> points = PathPoints((*paths)[i], 0.01);
    points.push_back((*paths)[i].start);
    boxes.push_back(BoxOf(points));
  }
  Nesting nest = FindNesting(*paths);
  std::vector<std::size_t> order(paths->size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    // A path held by the other comes first.
    const auto& ha = nest.holders[a];
    if (std::find(ha.begin(), ha.end(), static_cast<int>(b)) != ha.end()) return true;
    const auto& hb = nest.holders[b];
    if (std::find(hb.begin(), hb.end(), static_cast<int>(a)) != hb.end()) return false;
    return vertical ? boxes[a].y0 < boxes[b].y0 : boxes[a].x0 < boxes[b].x0;
  });
  std::vector<JobPath> sorted;
  for (std::size_t i : order) sorted.push_back(std::move((*paths)[i]));
  *paths = std::move(sorted);
}

}  // namespace

void SortPaths(std::vector<JobPath>* paths, int32_t flags, Point2 from) {
  if (paths->size() < 2) return;
  if (flags & kSortVertical) {
    AxisSort(paths, true);
  } else if ((flags & kSortNearest) == 0 && (flags & kSortHorizontal)) {
    AxisSort(paths, false);
  } else {
    NearestSort(paths, from);
  }
}

double TravelLength(const std::vector<JobPath>& paths, Point2 from) {
  double travel = 0;
  for (const JobPath& p : paths) {
    travel += Distance(from, p.start);
    from = p.end();
  }
  return travel;
}

void GreedyNearestOrder(std::vector<JobPath>* paths, Point2 from) {
  std::vector<bool> ready(paths->size(), true);
  // Only the starts: closed-path ends equal starts, open ends are not used.
  std::vector<JobPath> starts_only;
  starts_only.reserve(paths->size());
  for (const JobPath& p : *paths) {
    JobPath s;
    s.start = p.start;
    DesignCommand back;
    back.op = DesignOp::Line;
    back.x = p.start.x;
    back.y = p.start.y;
    s.steps.push_back(back);  // closed: its only end is its start
    starts_only.push_back(s);
  }
  EndGrid grid(starts_only, ready);
  std::vector<JobPath> order;
  Point2 at = from;
  for (std::size_t k = 0; k < paths->size(); ++k) {
    bool from_end = false;
    int i = grid.Nearest(at, &from_end);
    if (i < 0) break;
    grid.Remove(i);
    order.push_back(std::move((*paths)[i]));
    at = order.back().end();
  }
  *paths = std::move(order);
}

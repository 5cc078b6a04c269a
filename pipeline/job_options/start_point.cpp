#include "pipeline/job_options/start_point.h"

#include <algorithm>

namespace {

// True when corner a is a better start than b.
bool Better(Point2 a, Point2 b, StartPoint where) {
  const double eps = 1e-9;
  auto tie = [&] { return a.x < b.x - eps || (a.x <= b.x + eps && a.y < b.y - eps); };
  switch (where) {
    case StartPoint::Bottom: return a.y < b.y - eps || (a.y <= b.y + eps && tie());
    case StartPoint::Top: return a.y > b.y + eps || (a.y >= b.y - eps && tie());
    case StartPoint::Left: return a.x < b.x - eps || (a.x <= b.x + eps && a.y < b.y - eps);
    case StartPoint::Right: return a.x > b.x + eps || (a.x >= b.x - eps && a.y < b.y - eps);
    default: return false;
  }
}

}  // namespace

void MoveStartPoint(JobPath* path, StartPoint where) {
  if (where == StartPoint::Current || !path->closed() || path->three_d()) return;
  // Corner k is where step k ends; the last step ends at the start.
  std::size_t best = path->steps.size() - 1;
  for (std::size_t k = 0; k < path->steps.size(); ++k) {
    Point2 corner{path->steps[k].x, path->steps[k].y};
    Point2 current{path->steps[best].x, path->steps[best].y};
    if (Better(corner, current, where)) best = k;
  }
  if (best == path->steps.size() - 1) return;
  std::rotate(path->steps.begin(), path->steps.begin() + static_cast<long>(best) + 1, path->steps.end());
  path->start = {path->steps.back().x, path->steps.back().y};
}

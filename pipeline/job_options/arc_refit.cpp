#include "pipeline/job_options/arc_refit.h"

#include <cmath>

namespace {

constexpr std::size_t kMinArcPoints = 4;
constexpr std::size_t kMaxArcPoints = 2000;
constexpr double kMaxRadiusCm = 1000;

struct Circle {
  double cx = 0, cy = 0, r = 0;
};

double Cross(Point2 o, Point2 a, Point2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The circle through three points; false when they are in a line.
bool CircleThrough(Point2 a, Point2 b, Point2 c, Circle* out) {
  double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  if (std::fabs(d) < 1e-18) return false;
  double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
  out->cx = (a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d;
  out->cy = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
  out->r = std::hypot(a.x - out->cx, a.y - out->cy);
  return true;
}

// Points i..j on one circle within tolerance, every chord within tolerance
// of the arc, all turning the same way, sweeping at most half a turn.
bool FitsArc(const std::vector<Point2>& p, std::size_t i, std::size_t j, double tol, Circle* circle, bool* clockwise) {
  if (!CircleThrough(p[i], p[(i + j) / 2], p[j], circle) || circle->r > kMaxRadiusCm) return false;
  double turn = Cross(p[i], p[i + 1], p[i + 2]);
  if (std::fabs(turn) < 1e-20) return false;
  *clockwise = turn < 0;
  double swept = 0;
  for (std::size_t k = i; k < j; ++k) {
    if (std::fabs(std::hypot(p[k + 1].x - circle->cx, p[k + 1].y - circle->cy) - circle->r) > tol) return false;
    double half = std::hypot(p[k + 1].x - p[k].x, p[k + 1].y - p[k].y) / 2;
    if (half >= circle->r || circle->r - std::sqrt(circle->r * circle->r - half * half) > tol) return false;
    if (k + 2 <= j && (Cross(p[k], p[k + 1], p[k + 2]) < 0) != *clockwise) return false;
    swept += 2 * std::asin(half / circle->r);
  }
  return swept <= M_PI;
}

}  // namespace

JobPath RefitArcs(const std::vector<Point2>& points, double tol, long line) {
  JobPath path;
  path.line = line;
  if (points.empty()) return path;
  path.start = points.front();
  std::size_t i = 0;
  while (i + 1 < points.size()) {
    std::size_t best = i;
    Circle best_circle;
    bool best_cw = false;
    for (std::size_t j = i + kMinArcPoints - 1; j < points.size() && j - i < kMaxArcPoints; ++j) {
      Circle c;
      bool cw = false;
      if (!FitsArc(points, i, j, tol, &c, &cw)) break;
      best = j;
      best_circle = c;
      best_cw = cw;
    }
    DesignCommand step;
    if (best > i) {
      step.op = DesignOp::Arc;
      step.cx = best_circle.cx;
      step.cy = best_circle.cy;
      step.clockwise = best_cw;
      step.x = points[best].x;
      step.y = points[best].y;
      i = best;
    } else {
      step.op = DesignOp::Line;
      step.x = points[i + 1].x;
      step.y = points[i + 1].y;
      ++i;
    }
    path.steps.push_back(step);
  }
  return path;
}

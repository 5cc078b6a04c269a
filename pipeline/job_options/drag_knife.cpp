#include "pipeline/job_options/drag_knife.h"

#include <cmath>

namespace {

struct Vec {
  double x, y;
};

Vec Unit(Point2 a, Point2 b) {
  double l = std::hypot(b.x - a.x, b.y - a.y);
  return l > 0 ? Vec{(b.x - a.x) / l, (b.y - a.y) / l} : Vec{0, 0};
}

// The tip's course: its points with no repeats, the overcut added to a
// closed one by following its start again.
std::vector<Point2> TipCourse(const JobPath& path, const KnifeSpec& spec) {
  std::vector<Point2> raw = PathPoints(path, spec.tolerance_cm);
  std::vector<Point2> pts{path.start};
  for (const Point2& p : raw) {
    if (std::hypot(p.x - pts.back().x, p.y - pts.back().y) > 1e-9) pts.push_back(p);
  }
  if (!path.closed() || spec.overcut_cm <= 0 || pts.size() < 3) return pts;
  double left = spec.overcut_cm;
  for (std::size_t k = 1; k < pts.size() && left > 0; ++k) {
    Point2 a = pts[k - 1], b = pts[k];
    double l = std::hypot(b.x - a.x, b.y - a.y);
    if (l >= left) {
      pts.push_back({a.x + (b.x - a.x) * left / l, a.y + (b.y - a.y) * left / l});
      break;
    }
    pts.push_back(b);
    left -= l;
  }
  return pts;
}

void Line(JobPath* out, Point2 p) {
  DesignCommand c;
  c.op = DesignOp::Line;
  c.x = p.x;
  c.y = p.y;
  out->steps.push_back(c);
}

}  // namespace

JobPath KnifePath(const JobPath& path, const KnifeSpec& spec) {
  std::vector<Point2> tip = TipCourse(path, spec);
  JobPath out;
  out.line = path.line;
  if (tip.size() < 2) return path;
  const double d = spec.offset_cm;
  const double threshold = spec.swivel_degrees * M_PI / 180;
  Vec dir = Unit(tip[0], tip[1]);
  out.start = {tip[0].x + d * dir.x, tip[0].y + d * dir.y};
  for (std::size_t k = 1; k < tip.size(); ++k) {
    // Along the line: the commanded point the offset ahead of the tip.
    Point2 corner = tip[k];
    Line(&out, {corner.x + d * dir.x, corner.y + d * dir.y});
    if (k + 1 == tip.size()) break;
    Vec next = Unit(tip[k], tip[k + 1]);
    double turn = std::atan2(dir.x * next.y - dir.y * next.x, dir.x * next.x + dir.y * next.y);
    if (d > 0 && std::fabs(turn) > threshold) {
      // Swivel: round the tip's corner until the blade points the new way.
      HostArcRecord swivel =
          MakeArcRecord(corner.x + d * dir.x, corner.y + d * dir.y, corner.x + d * next.x, corner.y + d * next.y,
                        corner.x, corner.y, turn < 0);
      std::vector<Point2> points;
      FlattenArc(swivel, spec.tolerance_cm, &points);
      for (const Point2& p : points) Line(&out, p);
    } else if (d > 0) {
      Line(&out, {corner.x + d * next.x, corner.y + d * next.y});
    }
    dir = next;
  }
  return out;
}

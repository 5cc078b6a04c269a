#include "pipeline/formats/outline_geometry.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMaxDepth = 16;

double DistanceToLine(Point2 p, Point2 a, Point2 b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  double len = std::hypot(dx, dy);
  if (len == 0) return std::hypot(p.x - a.x, p.y - a.y);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

Point2 Mid(Point2 a, Point2 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// The curve lies within the hull of its control points: when both inner
// points are within tolerance of the chord, so is the curve.
bool Cubic(Point2 p0, Point2 p1, Point2 p2, Point2 p3, double tolerance, int depth, const PointSink& sink) {
  if (depth >= kMaxDepth ||
      (DistanceToLine(p1, p0, p3) <= tolerance && DistanceToLine(p2, p0, p3) <= tolerance)) {
    return sink(p3);
  }
  Point2 p01 = Mid(p0, p1), p12 = Mid(p1, p2), p23 = Mid(p2, p3);
  Point2 a = Mid(p01, p12), b = Mid(p12, p23), m = Mid(a, b);
  return Cubic(p0, p01, a, m, tolerance, depth + 1, sink) && Cubic(m, b, p23, p3, tolerance, depth + 1, sink);
}

}  // namespace

Affine Affine::After(const Affine& i) const {
  return {a * i.a + c * i.b, b * i.a + d * i.b, a * i.c + c * i.d, b * i.c + d * i.d, a * i.e + c * i.f + e,
          b * i.e + d * i.f + f};
}

bool Affine::IsSimilarity(double* scale) const {
  double sx = std::hypot(a, b), sy = std::hypot(c, d);
  double dot = a * c + b * d;
  double tol = 1e-9 * std::fmax(sx, sy);
  if (!(sx > 0) || std::fabs(sx - sy) > tol || std::fabs(dot) > tol * std::fmax(sx, sy)) return false;
  *scale = sx;
  return true;
}

bool FlattenCubic(Point2 p0, Point2 p1, Point2 p2, Point2 p3, double tolerance, const PointSink& sink) {
  return Cubic(p0, p1, p2, p3, tolerance, 0, sink);
}

Point2 EllipseArc::At(double angle) const {
  double cr = std::cos(rotation), sr = std::sin(rotation);
  double x = rx * std::cos(angle), y = ry * std::sin(angle);
  return {centre.x + cr * x - sr * y, centre.y + sr * x + cr * y};
}

bool EndpointArcToCentre(Point2 p1, double rx, double ry, double rotation_degrees, bool large_arc, bool sweep,
                         Point2 p2, EllipseArc* arc, bool* straight) {
  *straight = false;
  if (p1.x == p2.x && p1.y == p2.y) return false;
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  if (rx == 0 || ry == 0) {
    *straight = true;
    return false;
  }
  double phi = std::fmod(rotation_degrees, 360.0) * kPi / 180.0;
  double cp = std::cos(phi), sp = std::sin(phi);
  double dx = (p1.x - p2.x) / 2, dy = (p1.y - p2.y) / 2;
  double x1 = cp * dx + sp * dy, y1 = -sp * dx + cp * dy;
  double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
  if (lambda > 1) {
    double s = std::sqrt(lambda);
    rx *= s;
    ry *= s;
  }
  double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
  double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
  double k = den == 0 ? 0 : std::sqrt(std::fmax(0.0, num / den));
  if (large_arc == sweep) k = -k;
  double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
  arc->centre = {cp * cx1 - sp * cy1 + (p1.x + p2.x) / 2, sp * cx1 + cp * cy1 + (p1.y + p2.y) / 2};
  arc->rx = rx;
  arc->ry = ry;
  arc->rotation = phi;
  double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry;
  double vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
  arc->start = std::atan2(uy, ux);
  double sweep_angle = std::atan2(vy, vx) - arc->start;
  if (sweep && sweep_angle < 0) sweep_angle += 2 * kPi;
  if (!sweep && sweep_angle > 0) sweep_angle -= 2 * kPi;
  arc->sweep = sweep_angle;
  return std::isfinite(arc->centre.x) && std::isfinite(arc->centre.y) && std::isfinite(arc->sweep);
}

bool FlattenEllipseArc(const EllipseArc& arc, const Affine& m, Point2 end, double tolerance, const PointSink& sink) {
  // The largest radius after the map bounds the curvature: steps of the
  // angle whose chord error on that circle is within tolerance.
  double scale = std::sqrt(std::fmax(m.a * m.a + m.b * m.b, m.c * m.c + m.d * m.d));
  double r = std::fmax(arc.rx, arc.ry) * scale;
  double step = r > tolerance ? 2 * std::acos(1 - tolerance / r) : kPi / 2;
  // Counted in floating point: radii that overflow give an infinite or
  // undefined count, held to the bounds before it becomes an int.
  double wanted = std::ceil(std::fabs(arc.sweep) / step);
  int pieces = wanted >= 1 ? static_cast<int>(std::fmin(wanted, 65536.0)) : 1;
  for (int i = 1; i < pieces; ++i) {
    if (!sink(m.Apply(arc.At(arc.start + arc.sweep * i / pieces)))) return false;
  }
  return sink(end);
}

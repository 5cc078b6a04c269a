#include "pipeline/arc_geometry.h"

#include <algorithm>
#include <cmath>

#include "host/arc_chords.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

HostArcRecord MakeArcRecord(double sx, double sy, double ex, double ey, double cx, double cy, bool clockwise) {
  HostArcRecord a{};
  a.CenterX = cx;
  a.CenterY = cy;
  a.StartX = sx;
  a.StartY = sy;
  a.EndX = ex;
  a.EndY = ey;
  a.Radius = std::hypot(sx - cx, sy - cy);
  double a0 = std::atan2(sy - cy, sx - cx);
  double a1 = std::atan2(ey - cy, ex - cx);
  bool closed = std::hypot(ex - sx, ey - sy) < 1e-9;
  double sweep;
  if (closed) {
    sweep = kTwoPi;
  } else {
    sweep = a1 - a0;
    while (sweep <= 0) sweep += kTwoPi;
    while (sweep > kTwoPi) sweep -= kTwoPi;
  }
  if (clockwise) sweep = sweep - kTwoPi;  // the other way round the circle
  if (clockwise && closed) sweep = -kTwoPi;
  // The driver takes clockwise sweeps as positive: it sends a positive
  // sweep with the device's clockwise arc command.
  a.Sweep = -sweep;
  a.MidX = cx + a.Radius * std::cos(a0 + sweep / 2);
  a.MidY = cy + a.Radius * std::sin(a0 + sweep / 2);
  return a;
}

void FlattenArc(const HostArcRecord& arc, double tolerance, std::vector<Point2>* points) {
  points->clear();
  double r = arc.Radius;
  int n = ArcChordCount(r, arc.Sweep, tolerance);
  double a0 = std::atan2(arc.StartY - arc.CenterY, arc.StartX - arc.CenterX);
  for (int i = 1; i < n; ++i) {
    double a = a0 - arc.Sweep * i / n;  // clockwise sweeps are positive
    points->push_back({arc.CenterX + r * std::cos(a), arc.CenterY + r * std::sin(a)});
  }
  points->push_back({arc.EndX, arc.EndY});
}

// The arcs the host hands to the driver, and the lines it draws instead.
#include <gtest/gtest.h>

#include <cmath>

#include "pipeline/arc_geometry.h"

namespace {

constexpr double kPi = 3.141592653589793;

TEST(ArcGeometry, SweepSignRadiusAndMidpoint) {
  struct Case {
    double sx, sy, ex, ey, cx, cy;
    bool clockwise;
    double sweep, mid_x, mid_y;
  } cases[] = {
      // A quarter counter-clockwise from (1,0) to (0,1): negative sweep.
      {1, 0, 0, 1, 0, 0, false, -kPi / 2, std::cos(kPi / 4), std::sin(kPi / 4)},
      // The same end points clockwise: three quarters the other way, positive.
      {1, 0, 0, 1, 0, 0, true, 3 * kPi / 2, -std::cos(kPi / 4), -std::sin(kPi / 4)},
      // A full circle either way.
      {2, 1, 2, 1, 1, 1, false, -2 * kPi, 0, 1},
      {2, 1, 2, 1, 1, 1, true, 2 * kPi, 0, 1},
  };
  for (const Case& c : cases) {
    HostArcRecord a = MakeArcRecord(c.sx, c.sy, c.ex, c.ey, c.cx, c.cy, c.clockwise);
    EXPECT_NEAR(a.Sweep, c.sweep, 1e-12);
    EXPECT_NEAR(a.Radius, std::hypot(c.sx - c.cx, c.sy - c.cy), 1e-12);
    EXPECT_NEAR(a.MidX, c.mid_x, 1e-12);
    EXPECT_NEAR(a.MidY, c.mid_y, 1e-12);
  }
}

TEST(ArcGeometry, FlattenedArcKeepsItsToleranceAndEndsOnTheEndPoint) {
  HostArcRecord a = MakeArcRecord(10, 0, 0, 10, 0, 0, false);
  std::vector<Point2> points;
  FlattenArc(a, 0.01, &points);
  ASSERT_GT(points.size(), 10u);
  EXPECT_EQ(points.back().x, 0.0);
  EXPECT_EQ(points.back().y, 10.0);
  Point2 from{10, 0};
  for (const Point2& p : points) {
    EXPECT_NEAR(std::hypot(p.x, p.y), 10.0, 1e-9);
    EXPECT_GE(p.y, from.y - 1e-9);  // counter-clockwise: y grows along the first quarter
    double mx = (from.x + p.x) / 2, my = (from.y + p.y) / 2;
    EXPECT_LE(10.0 - std::hypot(mx, my), 0.01 + 1e-9);
    from = p;
  }
}

}  // namespace

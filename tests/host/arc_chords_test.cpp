// Polyline records with bulges as the host view draws them: through the
// substitute host's own flatten_polyarc, each arc on its circle, on the
// side of its bulge, no chord further from it than the drawing tolerance,
// ending exactly at the next vertex; and the one rule for how many chords.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "host/arc_chords.h"
#include "tesout/host_services.h"
#include "host/substitute/view_drawing.h"

namespace {

struct Polyline {
  PolyarcRecord record{};
  PolyarcVertexList list{};
  std::vector<PolyarcVertex> vertices;

  explicit Polyline(std::vector<PolyarcVertex> v) : vertices(std::move(v)) {
    record.List = &list;
    list.Count = static_cast<int32_t>(vertices.size());
    list.Vertices = vertices.data();
  }
};

// The view's flatten_polyarc, as the NC manager calls it.
std::vector<PolylinePoint> ViewPoints(const PolyarcRecord* record) {
  TesHostServices table{};
  substitute::FillViewDrawing(table);
  void* block = nullptr;
  int count = table.flatten_polyarc(record, &block);
  if (count <= 0) {
    EXPECT_EQ(block, nullptr);
    return {};
  }
  const auto* p = static_cast<const PolylinePoint*>(block);
  std::vector<PolylinePoint> points(p, p + count);
  std::free(block);
  return points;
}

PolyarcVertex Vertex(double x, double y, double bulge = 0) { return PolyarcVertex{x, y, 0, bulge, 0}; }

TEST(ArcChords, BulgeArcsAreDrawnOnTheirCircleWithinTheTolerance) {
  struct Case {
    const char* name;
    double ax, ay, bx, by, bulge;
    double cx, cy, radius;  // the circle the arc lies on
  };
  const Case cases[] = {
      {"half circle to the left", -1, 0, 1, 0, 1, 0, 0, 1},
      {"half circle to the right", -1, 0, 1, 0, -1, 0, 0, 1},
      {"more than half a circle", -1, 0, 1, 0, 3, 0, 4.0 / 3, 5.0 / 3},
      {"a flat arc on a slant", 0, 0, 6, 8, -0.5, 3 - 0.8 * 24.75, 4 + 0.6 * 24.75, 25.25},
  };
  const double tol = kDrawingArcToleranceCm;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Polyline line({Vertex(c.ax, c.ay, c.bulge), Vertex(c.bx, c.by)});
    std::vector<PolylinePoint> p = ViewPoints(&line.record);
    ASSERT_GT(p.size(), 8u);
    EXPECT_EQ(p.front().x, c.ax);
    EXPECT_EQ(p.front().y, c.ay);
    EXPECT_EQ(p.back().x, c.bx);
    EXPECT_EQ(p.back().y, c.by);
    double chord = std::hypot(c.bx - c.ax, c.by - c.ay);
    double nx = -(c.by - c.ay) / chord, ny = (c.bx - c.ax) / chord;
    double farthest = 0;  // from the chord, towards the left: the bulge
    for (std::size_t i = 0; i < p.size(); ++i) {
      EXPECT_NEAR(std::hypot(p[i].x - c.cx, p[i].y - c.cy), c.radius, 1e-9) << "point " << i;
      double side = (p[i].x - c.ax) * nx + (p[i].y - c.ay) * ny;
      if (std::fabs(side) > std::fabs(farthest)) farthest = side;
      if (i == 0) continue;
      double mx = (p[i - 1].x + p[i].x) / 2, my = (p[i - 1].y + p[i].y) / 2;
      EXPECT_GE(std::hypot(mx - c.cx, my - c.cy), c.radius - tol - 1e-12) << "chord " << i;
    }
    EXPECT_NEAR(farthest, c.bulge, tol);
  }
}

TEST(ArcChords, StraightSegmentsAndRecordsWithoutVertices) {
  Polyline path({Vertex(0, 0, 1e-12), Vertex(2, 0, 0.5), Vertex(2, 2, 1), Vertex(2, 2)});
  std::vector<PolylinePoint> p = ViewPoints(&path.record);
  ASSERT_GE(p.size(), 5u);
  EXPECT_EQ(p[1].x, 2);  // a bulge too small to see: the vertex itself
  EXPECT_EQ(p[1].y, 0);
  EXPECT_EQ(p[p.size() - 2].x, 2);  // the arc to (2, 2) ends exactly there
  EXPECT_EQ(p[p.size() - 2].y, 2);
  EXPECT_EQ(p.back().x, 2);  // a chord of no length: its end point alone
  EXPECT_EQ(p.back().y, 2);

  Polyline empty({});
  EXPECT_TRUE(ViewPoints(&empty.record).empty());
  EXPECT_TRUE(ViewPoints(nullptr).empty());
  std::vector<PolyarcVertex> many(kMostPolylineVertices + 1, Vertex(1, 1));
  Polyline too_many(many);
  EXPECT_TRUE(ViewPoints(&too_many.record).empty());
}

TEST(ArcChords, ChordCountHoldsTheErrorAndStaysBounded) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ArcChordCount(1, 0, 0.01), 1);
  EXPECT_EQ(ArcChordCount(0.005, 6, 0.01), 1);  // radius within the tolerance
  EXPECT_EQ(ArcChordCount(nan, 1, 0.01), 1);
  EXPECT_EQ(ArcChordCount(1, nan, 0.01), 1);
  EXPECT_EQ(ArcChordCount(1, inf, 0.01), kMostArcChords);
  EXPECT_EQ(ArcChordCount(1e12, 6, 1e-12), kMostArcChords);
  for (double sweep : {0.3, -0.3, 3.0, 6.2}) {
    int n = ArcChordCount(10, sweep, 0.01);
    double step = std::fabs(sweep) / n;
    EXPECT_LE(10 * (1 - std::cos(step / 2)), 0.01 + 1e-15) << sweep;
    EXPECT_GT(10 * (1 - std::cos(std::fabs(sweep) / (n - 1) / 2)), 0.01) << sweep;  // no more than needed
  }
}

}  // namespace

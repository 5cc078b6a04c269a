// The job options' own rules, on paths in memory: the nearest sort (less
// travel than the design's order, open paths turned round, a shape's
// counter before the shape, a shape before the frame round it), the start
// point of closed shapes, arcs found again in offset curves, and the
// settings no job can be cut with.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pipeline/job_options/arc_refit.h"
#include "pipeline/job_options/contour_sort.h"
#include "pipeline/job_options/job_settings.h"
#include "pipeline/job_options/start_point.h"
#include "setup/cut_data.h"

namespace {

JobPath Square(double x, double y, double side, long id) {
  return LinePath({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}}, id);
}

std::vector<long> Ids(const std::vector<JobPath>& paths) {
  std::vector<long> ids;
  for (const JobPath& p : paths) ids.push_back(p.line);
  return ids;
}

long IndexOf(const std::vector<JobPath>& paths, long id) {
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (paths[i].line == id) return static_cast<long>(i);
  }
  return -1;
}

TEST(JobOptionsSort, NearestFirstWithCountersBeforeTheirShapes) {
  // 1 a frame round everything, 2 a letter's outline, 3 its counter, then
  // open lines far apart in the design's order, one drawn away from the next.
  std::vector<JobPath> paths = {Square(0, 0, 100, 1), Square(10, 10, 20, 2), Square(15, 15, 5, 3),
                                LinePath({{90, 90}, {80, 90}}, 4), LinePath({{40, 5}, {50, 5}}, 5),
                                LinePath({{95, 50}, {60, 50}}, 6)};
  const double before = TravelLength(paths, {0, 0});
  SortPaths(&paths, kSortOn | kSortNearest, {0, 0});
  ASSERT_EQ(paths.size(), 6u);
  EXPECT_LT(IndexOf(paths, 3), IndexOf(paths, 2)) << "the counter first";
  EXPECT_LT(IndexOf(paths, 2), IndexOf(paths, 1)) << "the letter before the frame round it";
  EXPECT_EQ(paths.back().line, 1);
  EXPECT_LT(TravelLength(paths, {0, 0}), before);
  // Line 6 is entered from its nearer end after line 5.
  long six = IndexOf(paths, 6);
  EXPECT_DOUBLE_EQ(paths[six].start.x, 60);
  EXPECT_DOUBLE_EQ(paths[six].end().x, 95);
}

// Letters (an outline with its counter), strokes and 3-D strokes scattered
// over a sheet: the sort's travel is at most 0.9 of the plain greedy
// nearest neighbour's (which holds no counter back), every counter still
// goes before its letter, every path is cut once, a stroke may be turned
// round and a 3-D stroke never is.
TEST(JobOptionsSort, TravelIsWellBelowTheGreedyNearestNeighbours) {
  std::vector<JobPath> paths;
  unsigned seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) / 65536 % 32768 / 32768.0 * 120; };
  long id = 0;
  for (int item = 0; paths.size() < 1500; ++item) {
    double x = next(), y = next();
    ++id;
    if (item % 2 == 1) {
      JobPath stroke = LinePath({{x, y}, {x + 1, y + 0.5}}, id);
      if (item % 10 == 1) stroke.steps[0].op = DesignOp::Line3d;
      paths.push_back(stroke);
    } else {
      paths.push_back(Square(x, y, 1, id));
      paths.push_back(Square(x + 0.3, y + 0.3, 0.4, -id));  // its counter
    }
  }
  const std::vector<JobPath> design = paths;
  std::vector<JobPath> greedy = design;
  GreedyNearestOrder(&greedy, {0, 0});
  SortPaths(&paths, kSortOn | kSortNearest, {0, 0});
  ASSERT_EQ(paths.size(), design.size());
  EXPECT_LE(TravelLength(paths, {0, 0}), 0.9 * TravelLength(greedy, {0, 0}));
  for (const JobPath& d : design) {
    long at = IndexOf(paths, d.line);
    ASSERT_GE(at, 0) << d.line;
    const JobPath& p = paths[static_cast<std::size_t>(at)];
    if (d.line < 0) EXPECT_LT(at, IndexOf(paths, -d.line)) << "the counter of " << -d.line << " first";
    bool same = p.start.x == d.start.x && p.start.y == d.start.y;
    bool turned = p.start.x == d.end().x && p.start.y == d.end().y && p.end().x == d.start.x;
    EXPECT_TRUE(same || (turned && !d.three_d())) << d.line;
  }
}

TEST(JobOptionsSort, AxisSortsAndTheStartPoint) {
  std::vector<JobPath> paths = {Square(50, 0, 5, 1), Square(0, 30, 5, 2), Square(20, 10, 5, 3)};
  std::vector<JobPath> h = paths, v = paths;
  SortPaths(&h, kSortOn | kSortHorizontal, {0, 0});
  SortPaths(&v, kSortOn | kSortVertical, {0, 0});
  EXPECT_EQ(Ids(h), (std::vector<long>{2, 3, 1}));
  EXPECT_EQ(Ids(v), (std::vector<long>{1, 3, 2}));

  const struct {
    StartPoint where;
    Point2 start;
  } cases[] = {{StartPoint::Current, {0, 0}}, {StartPoint::Bottom, {0, -4}}, {StartPoint::Top, {0, 4}},
               {StartPoint::Left, {-3, 0}}, {StartPoint::Right, {3, 0}}};
  for (const auto& c : cases) {
    JobPath diamond = LinePath({{0, 0}, {3, 0}, {0, 4}, {-3, 0}, {0, -4}, {0, 0}}, 0);
    MoveStartPoint(&diamond, c.where);
    EXPECT_DOUBLE_EQ(diamond.start.x, c.start.x);
    EXPECT_DOUBLE_EQ(diamond.start.y, c.start.y);
    EXPECT_TRUE(diamond.closed());
    EXPECT_EQ(diamond.steps.size(), 5u) << "every corner kept";
  }
}

TEST(JobOptionsArcs, CurvesBecomeArcsAndLinesStayLines) {
  // A quarter circle of radius 2 in 40 points, then a straight run.
  std::vector<Point2> points;
  for (int k = 0; k <= 40; ++k) points.push_back({2 * std::cos(M_PI / 2 * k / 40), 2 * std::sin(M_PI / 2 * k / 40)});
  points.push_back({-3, 2});
  points.push_back({-3, -1});
  JobPath path = RefitArcs(points, 0.0005, 0);  // the chords' sagitta is 0.0004
  ASSERT_EQ(path.steps.size(), 3u);
  EXPECT_EQ(path.steps[0].op, DesignOp::Arc);
  EXPECT_NEAR(path.steps[0].cx, 0, 1e-9);
  EXPECT_NEAR(path.steps[0].cy, 0, 1e-9);
  EXPECT_FALSE(path.steps[0].clockwise);
  EXPECT_EQ(path.steps[1].op, DesignOp::Line);
  EXPECT_EQ(path.steps[2].op, DesignOp::Line);
  // Two long chords on a circle are not an arc: the curve would bulge off them.
  JobPath chords = RefitArcs({{2, 0}, {0, 2}, {-2, 0}, {0, -2}}, 0.0005, 0);
  for (const DesignCommand& s : chords.steps) EXPECT_EQ(s.op, DesignOp::Line);
}

TEST(JobOptionsSettings, WhatNoJobCanBeCutWith) {
  const struct {
    const char* name;
    void (*spoil)(JobSettings*);
    const char* error;  // empty: accepted
  } cases[] = {
      {"as loaded", [](JobSettings*) {}, ""},
      {"step-over 0", [](JobSettings* s) { s->rout.fill_overlap = s->rout.tool_diameter; }, "step-over"},
      {"step-over above the diameter", [](JobSettings* s) { s->rout.fill_overlap = -0.01; }, "at most the tool's diameter"},
      {"no tool diameter", [](JobSettings* s) { s->rout.tool_diameter = 0; s->rout.offset_mode = kOffsetInside; }, "diameter"},
      {"pass depth 0", [](JobSettings* s) { s->cut_in_passes = true; s->rout.tool.DepthPerPass = 0; }, "depth per pass"},
      {"a blade offset of 2 mm", [](JobSettings* s) { s->job.pen.rows[kRowTrailingBlade][0] = 200; }, "beyond any drag knife"},
      {"a blade offset of 1 mm", [](JobSettings* s) { s->job.pen.rows[kRowTrailingBlade][0] = 100; }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    JobSettings s;
    s.cut = DefaultCutData();
    s.cut.fill_flags = kFillEngrave | kFillDefaultToolPath;
    s.rout.offset_mode = kOffsetFill;
    s.rout.tool_diameter = 0.635;
    s.rout.fill_overlap = 0.2;
    s.rout.tool.DepthPerPass = 0.3;
    c.spoil(&s);
    std::string error;
    EXPECT_EQ(CheckJobSettings(s, &error), c.error[0] == '\0');
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace

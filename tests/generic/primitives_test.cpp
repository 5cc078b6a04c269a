// The generic world primitives through a recording driver: move and line
// to, arcs with their limits and records, 3-D moves capped at MaxZ, upper-left
// pages, and the conservation of plotter units over random drawings.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "generic/default_handlers.h"
#include "tesout/job.h"
#include "frontend/plot_primitives.h"
#include "generic/plot_resolution.h"
#include "generic/transform.h"
#include "support/transform_fixture.h"

using transform_test::Move;
using transform_test::MovesOf;
using transform_test::RecorderJob;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A recorder job at `resolution` units per inch, origin and position at 0.
struct Job {
  RecorderJob job;
  // The recorder job is a member, so it is set up from `lines` before the body applies resolution
  // and origin. A test that needs an upper-left page must call DoUpperLeft after constructing the
  // job, since the last line here turns it off.
  explicit Job(const std::string& lines, bool dbl = false, int resolution = 1000, int pounceOn = 0, int cut = 0,
               int gap = 0)
      : job(lines, dbl) {
    SetPlotResol(resolution, pounceOn, cut, gap);
    SetWorldtoPlotterTrans(0, 0);
    SetPlotterOrigin(0, 0);
    DoUpperLeft(0, 0, 0);  // kept from job to job: a test sets it when it needs it
  }
};

int LineTo(double x, double y) { return DEV_PlotLineTo(&x, &y); }
int MoveTo(double x, double y) { return DEV_PlotMoveTo(&x, &y); }

// An arc from `start` about `centre` through `sweep` radians (cm).
HostArcRecord Arc(double sx, double sy, double cx, double cy, double sweep) {
  // The radius and start angle follow from the two points, so the record is consistent by
  // construction. A positive sweep is counter-clockwise with y up. Arc(2, 1, 3, 1, -π) has radius
  // 1 and start angle π, hence its end at (4, 1) and its middle at (3, 2).
  HostArcRecord a{};
  double r = std::hypot(sx - cx, sy - cy);
  double a0 = std::atan2(sy - cy, sx - cx);
  a.CenterX = cx;
  a.CenterY = cy;
  a.Radius = r;
  a.StartX = sx;
  a.StartY = sy;
  a.EndX = cx + r * std::cos(a0 + sweep);
  a.EndY = cy + r * std::sin(a0 + sweep);
  a.Sweep = sweep;
  a.MidX = cx + r * std::cos(a0 + sweep / 2);
  a.MidY = cy + r * std::sin(a0 + sweep / 2);
  return a;
}

// Keeps the order of the calls, so index 0 is the first one of that slot.
std::vector<RecordedCall> Only(const std::vector<RecordedCall>& calls, RecordedSlot slot) {
  std::vector<RecordedCall> out;
  for (const RecordedCall& c : calls) {
    if (c.slot == slot) out.push_back(c);
  }
  return out;
}

// With CalculateW a line of no length is refused with -500 and nothing is sent; without it the
// driver still receives a pen-down move of zero. The inner braces end the first job before the
// second one is made.
TEST(LineTo, ToTheCurrentPositionDependsOnCalculateW) {
  for (bool dbl : {false, true}) {
    {
      Job j("CalculateW=T", dbl);
      EXPECT_EQ(LineTo(0, 0), -500);
      EXPECT_TRUE(j.job.Take().empty());
    }
    Job j("", dbl);
    EXPECT_NE(LineTo(0, 0), -500);
    EXPECT_EQ(MovesOf(j.job.Take()), (std::vector<Move>{{0, 0, 0, 1}}));
  }
}

TEST(LineTo, CentimetresToPlotterUnitsWithTheTangentAngle) {
  Job j("CalculateW=T", false, 1016);
  MoveTo(1, 0);   // 393.7 mils, 399.9992 units
  LineTo(1, 2);   // straight up
  // The third field is the direction of the line in degrees, 90 for straight up, and stays 0 for
  // the pen-up move. 2 cm is 799.9984 units, rounded to 800.
  EXPECT_EQ(MovesOf(j.job.Take()), (std::vector<Move>{{400, 0, 0, 0}, {0, 800, 90, 1}}));
  Job k("", true, 1016);
  MoveTo(1, 0);
  LineTo(1, 2);
  std::vector<Move> moves = MovesOf(k.job.Take());
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_NEAR(moves[0].dx, 393.7 * 1.016, 1e-9);
  EXPECT_NEAR(moves[1].dy, 2 * 393.7 * 1.016, 1e-9);
  // Without CalculateW the angle field stays 0, although the line runs straight up.
  EXPECT_EQ(moves[1].z, 0);
}

TEST(UpperLeft, WorldYRunsDownFromTheTop) {
  for (bool dbl : {false, true}) {
    Job j("", dbl);
    DoUpperLeft(1, 11811, 7874);  // 30 cm by 20 cm
    MoveTo(0, 5);
    std::vector<Move> moves = MovesOf(j.job.Take());
    ASSERT_EQ(moves.size(), 1u);
    // The height is the 11811 mils, 30 cm, so page y 5 becomes 30 − 5 = 25 cm. The integer job may
    // be half a unit off, because 9842.5 has to be rounded.
    EXPECT_NEAR(moves[0].dy, 25 * 393.7, dbl ? 1e-6 : 0.5);
  }
}

TEST(Arcs, RecordInPlotterUnitsFromTheCurrentPosition) {
  Job j("", false);
  MoveTo(1, 1);
  // Ends the line where the arc starts, so the arc needs no leading move and its record is
  // relative to this point.
  LineTo(2, 1);
  j.job.Take();
  // Half a circle clockwise from (2, 1) about (3, 1).
  HostArcRecord arc = Arc(2, 1, 3, 1, -kPi);
  EXPECT_EQ(DEV_PlotArcTo(&arc), 1);
  std::vector<RecordedCall> arcs = Only(j.job.Take(), RecordedSlot::SendArc);
  ASSERT_EQ(arcs.size(), 1u);
  const ArcRecord& r = arcs[0].arc;
  EXPECT_EQ(r.StartX, 0);
  EXPECT_EQ(r.StartY, 0);
  EXPECT_EQ(r.EndX, 788);     // 4 cm and 2 cm rounded: 1575 − 787
  EXPECT_EQ(r.EndY, 0);
  EXPECT_EQ(r.CenterX, 394);  // 1181 − 787
  EXPECT_EQ(r.CenterY, 0);
  EXPECT_EQ(r.MidX, 394);
  EXPECT_EQ(r.MidY, 393);     // a clockwise half turn from the left passes the top: 787 − 394
  EXPECT_EQ(r.Word1, 0);
  EXPECT_EQ(r.Word2, 0);
  // The radius is rounded by itself, 393.7 to 394, not derived from the rounded points.
  EXPECT_EQ(r.Radius, 394);
  EXPECT_DOUBLE_EQ(r.Sweep, -kPi);
  // The position takes the rounded absolute end, 1574.8 to 1575, so the next primitive measures
  // from a point that carries no accumulated error.
  EXPECT_EQ(Transform().currentX, 1575);  // the arc's end, 4 cm
}

TEST(Arcs, DoubleRecordIsNotRounded) {
  Job j("", true);
  MoveTo(2, 1);
  j.job.Take();
  // A quarter turn counter-clockwise from the left of the centre ends below it, at (3, 0): one
  // centimetre right and one down.
  HostArcRecord arc = Arc(2, 1, 3, 1, kPi / 2);
  EXPECT_EQ(DEV_PlotArcTo(&arc), 1);
  std::vector<RecordedCall> arcs = Only(j.job.Take(), RecordedSlot::SendArcDbl);
  ASSERT_EQ(arcs.size(), 1u);
  const ArcRecordDbl& r = arcs[0].arcDbl;
  EXPECT_NEAR(r.StartX, 0, 1e-9);
  EXPECT_NEAR(r.EndX, 393.7, 1e-9);
  EXPECT_NEAR(r.EndY, -393.7, 1e-9);
  EXPECT_NEAR(r.CenterX, 393.7, 1e-9);
  EXPECT_NEAR(r.Radius, 393.7, 1e-9);
  EXPECT_EQ(r.Zero, 0);
  EXPECT_DOUBLE_EQ(r.Sweep, kPi / 2);
  EXPECT_NEAR(Transform().currentXDbl, 3 * 393.7, 1e-9);
  EXPECT_NEAR(Transform().currentYDbl, 0, 1e-9);
}

// The position is (1, 1) but the arc starts at (2, 1), so a pen-up move of 1 cm must come before
// it.
TEST(Arcs, AfterAMoveTheArcFirstMovesToItsStart) {
  for (bool dbl : {false, true}) {
    Job j("", dbl);
    MoveTo(1, 1);
    j.job.Take();
    HostArcRecord arc = Arc(2, 1, 3, 1, -kPi);
    EXPECT_EQ(DEV_PlotArcTo(&arc), 1);
    std::vector<RecordedCall> calls = j.job.Take();
    std::vector<Move> moves = MovesOf(calls);
    ASSERT_GE(moves.size(), 1u);
    // The integer move is the difference of two rounded points, 787 − 394 = 393, hence the
    // tolerance of a whole unit.
    EXPECT_NEAR(moves[0].dx, 393.7, dbl ? 1e-9 : 1);
    EXPECT_EQ(moves[0].pen, 0);
    EXPECT_EQ(Only(calls, dbl ? RecordedSlot::SendArcDbl : RecordedSlot::SendArc).size(), 1u);
  }
}

struct RefusedArc {
  const char* name;
  HostArcRecord arc;
};

// Runs each refused arc with both the integer and the double driver.
class ArcsNotSent : public ::testing::TestWithParam<RefusedArc> {};

TEST_P(ArcsNotSent, ReturnZeroAndKeepThePosition) {
  for (bool dbl : {false, true}) {
    Job j("", dbl);
    // All arcs in the table start at (10, 10), so no move to the start is due and an empty
    // recording is the right expectation.
    LineTo(10, 10);
    j.job.Take();
    TransformState before = Transform();
    // A copy, because the parameter is constant and the primitive takes a pointer to a modifiable
    // record.
    HostArcRecord arc = GetParam().arc;
    EXPECT_EQ(DEV_PlotArcTo(&arc), 0);
    EXPECT_TRUE(j.job.Take().empty());
    EXPECT_EQ(Transform().currentX, before.currentX);
    EXPECT_EQ(Transform().currentY, before.currentY);
    EXPECT_DOUBLE_EQ(Transform().currentXDbl, before.currentXDbl);
  }
}

// Three separate reasons for refusal: a radius of 120 cm, a full turn whose end falls on its
// start, and a length of 0.5 × 0.005 = 0.0025 cm, about one unit at this resolution.
INSTANTIATE_TEST_SUITE_P(Table, ArcsNotSent,
                         ::testing::Values(RefusedArc{"radius120", Arc(10, 10, 130, 10, 0.5)},
                                           RefusedArc{"fullCircle", Arc(10, 10, 12, 10, 2 * kPi)},
                                           RefusedArc{"shorterThanMinArcLength", Arc(10, 10, 10.5, 10, 0.005)}),
                         [](const ::testing::TestParamInfo<RefusedArc>& i) { return i.param.name; });

TEST(Arcs, UpperLeftFlipsYAndTheDirection) {
  Job j("", false);
  DoUpperLeft(1, 11811, 7874);  // 30 cm high
  LineTo(2, 29);                // world y 1 cm
  j.job.Take();
  HostArcRecord arc = Arc(2, 29, 3, 29, kPi / 2);  // on the page: counter-clockwise, ends at (3, 28)
  EXPECT_EQ(DEV_PlotArcTo(&arc), 1);
  std::vector<RecordedCall> arcs = Only(j.job.Take(), RecordedSlot::SendArc);
  ASSERT_EQ(arcs.size(), 1u);
  // Mirroring y reverses the sense of rotation, so the sweep must change sign together with the
  // coordinates; otherwise the arc would bulge to the wrong side.
  EXPECT_DOUBLE_EQ(arcs[0].arc.Sweep, -kPi / 2);
  EXPECT_EQ(arcs[0].arc.EndX, 394);
  EXPECT_EQ(arcs[0].arc.EndY, 393);  // page y 28 is world y 2: 787 − 394
}

TEST(Plot3d, ZIsCappedAtMaxZ) {
  for (bool dbl : {false, true}) {
    Job j("", dbl);
    DEV_Set3dMode(1);
    j.job.Take();
    double x = 1, y = 2, z = 15;
    DEV_Plot3dTo(&x, &y, &z);
    std::vector<RecordedCall> moves = Only(j.job.Take(), dbl ? RecordedSlot::Move3dDbl : RecordedSlot::Move3d);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NEAR(moves[0].v[0], 393.7, dbl ? 1e-9 : 0.5);
    EXPECT_NEAR(moves[0].v[1], 787.4, dbl ? 1e-9 : 0.5);
    // The requested 15 cm is cut to the default limit of 10 cm, 3937 units, and the call still
    // makes its move.
    EXPECT_NEAR(moves[0].v[2], 3937, 1e-9);  // 10 cm
    EXPECT_EQ(moves[0].v[3], 0);
    z = 5;
    DEV_Plot3dTo(&x, &y, &z);
    moves = Only(j.job.Take(), dbl ? RecordedSlot::Move3dDbl : RecordedSlot::Move3d);
    ASSERT_EQ(moves.size(), 1u);
    // Shows that the capped height became the position: from 10 cm down to 5 is -1968.5 units. Had
    // the requested 15 been kept, the move would be twice as long.
    EXPECT_NEAR(moves[0].v[2], -1968.5, dbl ? 1e-9 : 0.5);
  }
  // MaxZ is in millimetres: 50 caps the move at 5 cm, 1968.5 units, rounded to 1969.
  Job j("MaxZ=50", false);
  DEV_Set3dMode(1);
  j.job.Take();
  double x = 0, y = 0, z = 15;
  DEV_Plot3dTo(&x, &y, &z);
  std::vector<RecordedCall> moves = Only(j.job.Take(), RecordedSlot::Move3d);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].v[2], 1969);  // 5 cm
}

// Random drawings of moves, lines and arcs: every plotter unit the driver
// receives adds up to the distance from the start to the final position,
// whatever rounding, splitting, matte cutting and pounce did on the way.
struct Setup {
  // Configuration lines, separated by newlines when there are several.
  const char* lines;
  int pounceOn;
};

class Conservation : public ::testing::TestWithParam<Setup> {};

TEST_P(Conservation, SumOfRelativeMovesIsFinalMinusStart) {
  // The fixed seed makes a failure repeatable. One generator serves both passes, so the double
  // drawings differ from the integer ones.
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> coordinate(0, 60);
  std::uniform_real_distribution<double> unit(0, 1);
  for (bool dbl : {false, true}) {
    for (int drawing = 0; drawing < 12; ++drawing) {
      Job j(GetParam().lines, dbl, 1016, GetParam().pounceOn, 37, 11);
      double x = coordinate(random), y = coordinate(random);
      MoveTo(x, y);
      j.job.Take();
      // Taken after the first move, whose recorded calls were dropped, so the sums below cover
      // exactly the forty steps that follow.
      double startX = dbl ? Transform().currentXDbl : Transform().currentX;
      double startY = dbl ? Transform().currentYDbl : Transform().currentY;
      for (int i = 0; i < 40; ++i) {
        double kind = unit(random);
        if (kind < 0.2) {
          x = coordinate(random), y = coordinate(random);
          MoveTo(x, y);
        } else if (kind < 0.6) {
          x = coordinate(random), y = coordinate(random);
          LineTo(x, y);
        } else {
          // The centre lies within 10 cm of the current point on each axis and the sweep within
          // half a turn either way, so neither the large radius nor the full circle of the table
          // above occurs.
          double cx = x + (unit(random) - 0.5) * 20, cy = y + (unit(random) - 0.5) * 20;
          HostArcRecord arc = Arc(x, y, cx, cy, (unit(random) - 0.5) * 2 * kPi);
          // An arc that is too short can still be refused with nothing sent. The straight line
          // then reaches the same end, so x and y stay true whichever way was taken.
          if (DEV_PlotArcTo(&arc) == 0) LineTo(arc.EndX, arc.EndY);
          x = arc.EndX, y = arc.EndY;
        }
      }
      double sumX = 0, sumY = 0;
      // An arc counts with its end, which is relative to its start just as a move's deltas are.
      // The leading move of an arc arrives as an ordinary move and is added there.
      for (const RecordedCall& c : j.job.Take()) {
        if (c.slot == RecordedSlot::MovePlotterlong || c.slot == RecordedSlot::MovePlotterDbl) {
          sumX += c.v[0];
          sumY += c.v[1];
        } else if (c.slot == RecordedSlot::SendArc) {
          sumX += c.arc.EndX;
          sumY += c.arc.EndY;
        } else if (c.slot == RecordedSlot::SendArcDbl) {
          sumX += c.arcDbl.EndX;
          sumY += c.arcDbl.EndY;
        }
      }
      double finalX = dbl ? Transform().currentXDbl : Transform().currentX;
      double finalY = dbl ? Transform().currentYDbl : Transform().currentY;
      // The final position is the last point of the drawing.
      double wantX = x * 393.7 * 1.016, wantY = y * 393.7 * 1.016;
      if (dbl) {
        EXPECT_NEAR(sumX, finalX - startX, 1e-6);
        EXPECT_NEAR(sumY, finalY - startY, 1e-6);
        EXPECT_NEAR(finalX, wantX, 1e-6);
        EXPECT_NEAR(finalY, wantY, 1e-6);
      } else {
        // Integer deltas are whole numbers, so their sum must match exactly. The half unit below
        // concerns one rounding of the last point: forty steps must not add up their errors.
        EXPECT_EQ(sumX, finalX - startX);
        EXPECT_EQ(sumY, finalY - startY);
        EXPECT_NEAR(finalX, wantX, 0.5);
        EXPECT_NEAR(finalY, wantY, 0.5);
      }
    }
  }
}

// The small vector limits force lines to be split, MaxUpVector limits pen-up moves separately, and
// the last setup combines matte cutting with pounce, where a lost remainder would show in the
// sums.
INSTANTIATE_TEST_SUITE_P(Setups, Conservation,
                         ::testing::Values(Setup{"MaxVector=97", 0}, Setup{"MaxVector=300\nMatteCutLength=1", 0},
                                           Setup{"MaxVector=250\nMaxUpVector=60", 1},
                                           Setup{"MatteCutLength=1\nMatteLimit=40\nMaxVector=500", 1}));

}  // namespace

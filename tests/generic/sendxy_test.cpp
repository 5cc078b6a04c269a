// Coordinate output through a recording driver: move types, vector
// splitting in both families, matte cutting, pounce, the tangent angle and
// 3-D moves, as the driver receives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic/plot_resolution.h"
#include "frontend/pounce.h"
#include "frontend/sendxy.h"
#include "generic/transform.h"
#include "support/transform_fixture.h"

using transform_test::Move;
using transform_test::MovesOf;
using transform_test::RecorderJob;

namespace {

// A recorder job whose transform maps one mil to one plotter unit, with
// origin and position at 0.
struct Job {
  RecorderJob job;
  Job(const std::string& lines, bool dbl, int pounceOn = 0, int cut = 0, int gap = 0) : job(lines, dbl) {
    SetPlotResol(1000, pounceOn, cut, gap);
    SetWorldtoPlotterTrans(0, 0);
    SetPlotterOrigin(0, 0);
    DoUpperLeft(0, 0, 0);  // kept from job to job: a test sets it when it needs it
    // A job's drawing starts with a lifted move, which also starts the pounce pattern.
    Send(0, 0, 0, 0, dbl);
    job.Take();
  }
  int Send(double x, double y, int w, int type, bool dbl) { return dbl ? sendxyDbl(x, y, w, type) : sendxy(x, y, w, type); }
};

void ExpectMoves(const std::vector<Move>& got, const std::vector<Move>& want, double tolerance = 0) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i].dx, want[i].dx, tolerance) << "move " << i;
    EXPECT_NEAR(got[i].dy, want[i].dy, tolerance) << "move " << i;
    EXPECT_EQ(got[i].z, want[i].z) << "move " << i;
    EXPECT_EQ(got[i].pen, want[i].pen) << "move " << i;
  }
}

struct SplitCase {
  double x, y;
  int type;
  bool dbl;
  std::vector<Move> moves;
};

class Splitting : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Splitting, LongVectorsAreSplitPerAxis) {
  const SplitCase& c = GetParam();
  Job j("MaxVector=100\nMaxUpVector=0", c.dbl);
  j.Send(c.x, c.y, 0, c.type, c.dbl);
  ExpectMoves(MovesOf(j.job.Take()), c.moves, 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Splitting,
    ::testing::Values(
        SplitCase{250, 0, 1, false, {{83, 0, 0, 1}, {83, 0, 0, 1}, {84, 0, 0, 1}}},
        SplitCase{250, 0, 1, true, {{71.43, 0, 0, 1}, {71.43, 0, 0, 1}, {71.43, 0, 0, 1}, {35.71, 0, 0, 1}}},
        SplitCase{200, 0, 1, false, {{66, 0, 0, 1}, {66, 0, 0, 1}, {68, 0, 0, 1}}},
        SplitCase{200, 0, 1, true, {{66.67, 0, 0, 1}, {66.67, 0, 0, 1}, {66.67, 0, 0, 1}}},
        SplitCase{100, 0, 1, false, {{100, 0, 0, 1}}},
        SplitCase{100, -100, 1, true, {{100, -100, 0, 1}}},
        // The larger axis decides; both axes take the same number of steps.
        SplitCase{-250, 120, 1, false, {{-83, 40, 0, 1}, {-83, 40, 0, 1}, {-84, 40, 0, 1}}},
        // Lifted moves use MaxUpVector, which takes MaxVector's value when 0.
        SplitCase{250, 0, 0, false, {{83, 0, 0, 0}, {83, 0, 0, 0}, {84, 0, 0, 0}}}));

TEST(SplittingLimits, NoLimitWhenMaxVectorIsZeroAndOwnLimitForLiftedMoves) {
  {
    Job j("MaxVector=0\nMaxUpVector=0", false);
    sendxy(100000, 0, 0, 1);
    ExpectMoves(MovesOf(j.job.Take()), {{100000, 0, 0, 1}});
  }
  Job k("MaxVector=1000\nMaxUpVector=100", false);
  sendxy(250, 0, 0, 0);
  sendxy(500, 0, 0, 1);
  ExpectMoves(MovesOf(k.job.Take()), {{83, 0, 0, 0}, {83, 0, 0, 0}, {84, 0, 0, 0}, {250, 0, 0, 1}});
}

struct TypeCase {
  int type;
  int sent;
};

class MoveTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(MoveTypes, ReachTheDriverNormalised) {
  for (bool dbl : {false, true}) {
    Job j("", dbl);
    j.Send(10, 20, 7, GetParam().type, dbl);
    ExpectMoves(MovesOf(j.job.Take()), {{10, 20, 7, static_cast<double>(GetParam().sent)}});
  }
}

INSTANTIATE_TEST_SUITE_P(Table, MoveTypes,
                         ::testing::Values(TypeCase{0, 0}, TypeCase{3, 0}, TypeCase{4, 0}, TypeCase{8, 8},
                                           TypeCase{1, 1}, TypeCase{2, 1}, TypeCase{5, 1}, TypeCase{-1, 1}));

struct MatteCase {
  double x, y;
  int type;
  std::vector<Move> moves;
};

class Matte : public ::testing::TestWithParam<MatteCase> {};

TEST_P(Matte, LongCutsTowardsPositiveAxesAreCutFromTheMiddle) {
  for (bool dbl : {false, true}) {
    Job j("MatteCutLength=1\nMatteLimit=100", dbl);
    j.Send(GetParam().x, GetParam().y, 0, GetParam().type, dbl);
    ExpectMoves(MovesOf(j.job.Take()), GetParam().moves);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Matte,
    ::testing::Values(MatteCase{300, 0, 1, {{150, 0, 0, 0}, {-150, 0, 0, 1}, {150, 0, 0, 0}, {150, 0, 0, 1}}},
                      MatteCase{-300, 0, 1, {{-300, 0, 0, 1}}},
                      MatteCase{100, 0, 1, {{100, 0, 0, 1}}},
                      // Only type 1 is matte-cut.
                      MatteCase{300, 0, 8, {{300, 0, 0, 8}}},
                      MatteCase{300, 0, 0, {{300, 0, 0, 0}}}));

TEST(MatteHalves, TruncatedInTheIntegerFamilyExactInTheDouble) {
  {
    Job j("MatteCutLength=1\nMatteLimit=100", false);
    sendxy(-50, 301, 0, 1);
    ExpectMoves(MovesOf(j.job.Take()), {{-25, 150, 0, 0}, {25, -150, 0, 1}, {-25, 150, 0, 0}, {-25, 151, 0, 1}});
  }
  Job k("MatteCutLength=1\nMatteLimit=100", true);
  sendxyDbl(-50, 301, 0, 1);
  ExpectMoves(MovesOf(k.job.Take()), {{-25, 150.5, 0, 0}, {25, -150.5, 0, 1}, {-25, 150.5, 0, 0}, {-25, 150.5, 0, 1}});
}

TEST(Pounce, DashesCarryOverAndALiftedMoveRestarts) {
  for (bool dbl : {false, true}) {
    Job j("", dbl, 1, 10, 5);
    j.Send(32, 0, 0, 1, dbl);
    ExpectMoves(MovesOf(j.job.Take()), {{10, 0, 0, 1}, {5, 0, 0, 0}, {10, 0, 0, 1}, {5, 0, 0, 0}, {2, 0, 0, 1}});
    if (dbl) {
      EXPECT_DOUBLE_EQ(Transform().pounceRemainingDbl, 8);
    } else {
      EXPECT_EQ(Transform().pounceRemaining, 8);
    }
    // The next cut finishes the 8 units of cut first.
    j.Send(42, 0, 0, 1, dbl);
    ExpectMoves(MovesOf(j.job.Take()), {{8, 0, 0, 1}, {2, 0, 0, 0}});
    // A lifted move resets the pattern to a full cut segment.
    j.Send(50, 0, 0, 0, dbl);
    j.Send(62, 0, 0, 1, dbl);
    ExpectMoves(MovesOf(j.job.Take()), {{8, 0, 0, 0}, {10, 0, 0, 1}, {2, 0, 0, 0}});
  }
}

TEST(Pounce, TypeEightIsPouncedLikeACut) {
  Job j("", false, 1, 10, 5);
  sendxy(12, 0, 0, 8);
  ExpectMoves(MovesOf(j.job.Take()), {{10, 0, 0, 1}, {2, 0, 0, 0}});
}

TEST(Pounce, DiagonalDashesOfOneUnitEnd) {
  // Cut and gap of one unit along a diagonal truncate to nothing: the rest
  // goes out as one cut instead of an endless loop.
  Job j("", false, 1, 1, 1);
  sendxy(5, 5, 0, 1);
  std::vector<Move> moves = MovesOf(j.job.Take());
  ASSERT_FALSE(moves.empty());
  double sx = 0, sy = 0;
  for (const Move& m : moves) {
    sx += m.dx;
    sy += m.dy;
  }
  EXPECT_EQ(sx, 5);
  EXPECT_EQ(sy, 5);
  EXPECT_LE(moves.size(), 4u);
}

TEST(CalculateW, LiftedMovesCarryTheTangentAngle) {
  for (bool dbl : {false, true}) {
    Job j("CalculateW=TRUE", dbl);
    j.Send(0, 100, 11, 0, dbl);  // lifted: W worked out here
    j.Send(0, 200, 11, 1, dbl);  // cut: W as given
    ExpectMoves(MovesOf(j.job.Take()), {{0, 100, 90, 0}, {0, 100, 11, 1}});
  }
}

TEST(SendxyNoW, WorksOutWAndSendsNothingToTheCurrentPosition) {
  for (bool dbl : {false, true}) {
    Job j("CalculateW=T", dbl);
    sendxyNoW(-100, 0, 1);
    EXPECT_EQ(sendxyNoW(-100, 0, 1), -500);
    ExpectMoves(MovesOf(j.job.Take()), {{-100, 0, 180, 1}});
  }
  // Without CalculateW a move to the current position goes out, with W = 0.
  Job k("", false);
  sendxyNoW(0, 0, 1);
  ExpectMoves(MovesOf(k.job.Take()), {{0, 0, 0, 1}});
}

}  // namespace

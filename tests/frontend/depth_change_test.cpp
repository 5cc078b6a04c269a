// Depth requests in centimetres and depth changes in Z units, through the
// generic driver's MoveZ and MoveZup templates, in both variants.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/depth_change.h"
#include "frontend/driver_state.h"
#include "tesout/job.h"
#include "frontend/movement.h"
#include "frontend/pause.h"
#include "support/job_bench.h"

namespace {

using Lines = std::vector<std::string>;

// ZRes=1000 means 1000 Z units to the inch. MoveZup prints ZU with one number and MoveZ prints ZD
// with two, so the output shows which template sent a change. The lines in setup and generic are
// merged over these defaults.
BenchDevice Router(Variant variant, const std::string& setup = "", const std::string& generic = "") {
  BenchDevice d{MergeIniLines("XYMoveAbs=0\nZRes=1000\n", setup),
                MergeIniLines("PenUp=PU;\nPenDn=PD;\nMoveDn=D%.0lf,%.0lf\nMoveZup=ZU%.0lf;\nMoveZ=ZD%.0lf,%.0lf;\n",
                              generic)};
  d.variant = variant;
  return d;
}

class DepthRequest : public ::testing::TestWithParam<Variant> {};

TEST_P(DepthRequest, CentimetresBecomeZUnitsAndPauseOnce) {
  JobBench bench(Router(GetParam()));
  DEV_Initial(BenchJob(0, 5, kPauseDepth));
  // Empties what the job's start has sent and shown, so the checks below see the depth request
  // alone.
  bench.Take();
  bench.Events();
  // 0.254 cm is 0.1 inch, which makes 100 Z units. The Z command has to come out ahead of the pen
  // command and the move.
  DEV_ChangeDepthCm(0, 0, 0.254);
  const DriverState& s = State();
  if (GetParam() == Variant::kLong) {
    EXPECT_EQ(s.lng.requested_depth, 100);
  } else {
    EXPECT_NEAR(s.dbl.requested_depth, 100.0, 1e-9);
  }
  EXPECT_EQ(EventsOf(bench.Events(), "box: "), (Lines{"Paused | New depth is 0.100 inches | OK -> OK"}));
  Moves{GetParam()}.Down(5, 0);
  EXPECT_EQ(bench.Take(), "ZD100,0;\nPD;\nD5,0\n");
  DEV_ChangeDepthCm(0, 0, 0.254);  // already there: no pause
  EXPECT_EQ(EventsOf(bench.Events(), "box: "), Lines{});
}

TEST_P(DepthRequest, ZSurfaceIsSubtractedInTheLongVariantOnly) {
  JobBench bench(Router(GetParam()));
  DEV_Initial(BenchJob(0, 5));
  SetZSurface(0.1);
  // The surface is in cm too: 0.254 - 0.1 = 0.154 cm, or 0.0606 inch, gives 60.6 units, held as 61
  // in the long variant. The double variant keeps the full 100.
  DEV_ChangeDepthCm(0, 0, 0.254);
  if (GetParam() == Variant::kLong) {
    EXPECT_EQ(State().lng.requested_depth, 61);
  } else {
    EXPECT_NEAR(State().dbl.requested_depth, 100.0, 1e-9);
  }
  ResetZSurface(0);
  EXPECT_EQ(State().z_surface, 0.0);
}

TEST_P(DepthRequest, ToolKindsBelowFiveNeverSendADepth) {
  for (int kind : {3, 4}) {
    JobBench bench(Router(GetParam()));
    DEV_Initial(BenchJob(0, kind, kPauseDepth));
    bench.Take();
    bench.Events();
    DEV_ChangeDepthCm(0, 0, 0.254);
    Moves{GetParam()}.Down(5, 0);
    EXPECT_EQ(bench.Take(), "PD;\nD5,0\n") << kind;
    // Kind 4 pauses so the operator sets the depth by hand; kind 3 ignores it.
    EXPECT_EQ(EventsOf(bench.Events(), "box: ").size(), kind == 4 ? 1u : 0u) << kind;
  }
}

// Depths are in Z units and grow downwards, so going from 100 to 40 raises the tool.
struct DepthCase {
  const char* name;
  const char* setup;
  const char* generic;
  double z_offset;  // DEV_Home's z
  double from;      // the current depth first
  double to;
  const char* expected;  // the command of the change from -> to
};

// A relative change sends to - from (40 - 100 = -60), an absolute one the Z offset plus to (500 +
// 40 = 540), and DownNeg=1 turns the sign. MoveZup serves a rise and also a change that ends at 0,
// even from -20; when it is empty, MoveZ does its work.
const DepthCase kDepthCases[] = {
    {"RelativeUpUsesMoveZup", "ZMoveAbs=0\n", "", 0, 100, 40, "ZU-60;\n"},
    {"RelativeUpDownNeg", "ZMoveAbs=0\nDownNeg=1\n", "", 0, 100, 40, "ZU60;\n"},
    {"RelativeDownUsesMoveZ", "ZMoveAbs=0\n", "", 0, 40, 100, "ZD60,9;\n"},
    {"ToTheSurfaceUsesMoveZup", "ZMoveAbs=0\n", "", 0, -20, 0, "ZU20;\n"},
    {"AbsoluteAddsTheZOffset", "", "", 500, 100, 40, "ZU540;\n"},
    {"AbsoluteDownNeg", "DownNeg=1\n", "", 500, 40, 100, "ZD-600,9;\n"},
    {"NoMoveZupUsesMoveZ", "ZMoveAbs=0\n", "MoveZup=\n", 0, 100, 40, "ZD-60,9;\n"},
};

class DepthTable : public ::testing::TestWithParam<std::tuple<int, Variant>> {};

TEST_P(DepthTable, SendsTheChange) {
  const auto& [index, variant] = GetParam();
  const DepthCase& c = kDepthCases[index];
  JobBench bench(Router(variant, c.setup, c.generic));
  // The row's Z value 9 is the second number that MoveZ prints, as in ZD60,9.
  DEV_Initial(BenchJob(0, 5, 0, {{kRowZValue, 9}}));
  Moves m{variant};
  m.Home(0, 0, c.z_offset);
  // Brings the tool to the starting depth; the Take after it drops that command, so only the
  // change from -> to is compared.
  m.ChangeDepth(c.from);
  bench.Take();
  m.ChangeDepth(c.to);
  EXPECT_EQ(bench.Take(), c.expected);
  m.ChangeDepth(c.to);  // the current depth: nothing
  EXPECT_EQ(bench.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Variants, DepthRequest, ::testing::Values(Variant::kLong, Variant::kDouble),
                         [](const auto& info) { return info.param == Variant::kLong ? "long" : "double"; });

// The range follows the table's size, so a new row runs in both variants without further changes;
// the 7 rows give 14 tests.
INSTANTIATE_TEST_SUITE_P(Cases, DepthTable,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kDepthCases))),
                                            ::testing::Values(Variant::kLong, Variant::kDouble)),
                         [](const auto& info) {
                           // Joins the row's name and the variant, as in RelativeUpDownNeg_long.
                           // Row names must be unique and hold only letters, digits and
                           // underscores, or GoogleTest rejects them.
                           return std::string(kDepthCases[std::get<0>(info.param)].name) +
                                  (std::get<1>(info.param) == Variant::kLong ? "_long" : "_double");
                         });

}  // namespace

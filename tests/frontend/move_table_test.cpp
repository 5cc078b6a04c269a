// The movement primitives through the generic driver, as exact bytes: one
// small job per case, run through the long and the double variant of the
// same device. Each case starts right after DEV_Initial.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>

#include "generic/default_handlers.h"
#include "frontend/driver_state.h"
#include "tesout/job.h"
#include "frontend/job_started.h"
#include "frontend/movement.h"
#include "frontend/pause.h"
#include "support/job_bench.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"
#include "transport/current_record.h"

namespace {

// A relative pen plotter: PenUp/PenDn commands, moves as displacements.
constexpr const char* kPlotterSetup = "XYMoveAbs=0\nMaxVector=1000\n";
constexpr const char* kPlotterGeneric = "PenUp=PU;\nPenDn=PD;\nMoveUp=M%.0lf,%.0lf\nMoveDn=D%.0lf,%.0lf\n";

// A row names only what differs from the plotter: its setup and generic lines are merged over the
// plotter's, and a key given again, such as MaxVector=0 or an empty PenUp, takes effect instead.
struct MoveCase {
  // Goes into the gtest name through CaseName, so it must be unique and made of letters, digits
  // and underscores.
  const char* name;
  std::string setup;    // added to the plotter's [Setup]
  std::string generic;  // added to the plotter's [Generic]
  std::string sections;
  int tool_kind;
  int pause_flags;
  std::initializer_list<std::pair<int, int>> rows;
  std::function<void(const Moves&)> job;
  std::string expected_long;
  // Because empty means "as the long variant", a row cannot say that the double variant alone
  // sends nothing.
  std::string expected_double;  // empty: as the long variant
};

const MoveCase kCases[] = {
    {"MergeLimit1000", "", "", "", 0, 0, {},
     [](const Moves& m) {
       // 400 + 400 = 800 stays within the limit of 1000 and is held as one move. The third would
       // make 1200, so M800,0 goes out and a new sum starts at 400, which the pen-down move
       // flushes before PD.
       m.Up(400, 0);
       m.Up(400, 0);
       m.Up(400, 0);
       m.Down(10, 0);
     },
     "M800,0\nM400,0\nPD;\nD10,0\n", ""},
    {"MergeLimit0SendsEachMoveOneLate", "MaxVector=0\n", "", "", 0, 0, {},
     [](const Moves& m) {
       // Nothing can be merged at a limit of 0, yet a move is still held until the next one comes.
       // The third is waiting when the bytes are taken, so only two appear.
       m.Up(5, 5);
       m.Up(5, 5);
       m.Up(5, 5);
     },
     "M5,5\nM5,5\n", ""},
    {"SingleMoveLargerThanLimitGoesWhole", "", "", "", 0, 0, {},
     [](const Moves& m) {
       m.Up(3000, 0);
       m.Down(1, 0);
     },
     "M3000,0\nPD;\nD1,0\n", ""},
    {"MaxUpVectorReplacesMaxVector", "MaxUpVector=500\n", "", "", 0, 0, {},
     [](const Moves& m) {
       // The sum of 800 would fit MaxVector=1000 but not the pen-up limit of 500, so the moves
       // stay separate.
       m.Up(400, 0);
       m.Up(400, 0);
       m.Down(1, 0);
     },
     "M400,0\nM400,0\nPD;\nD1,0\n", ""},
    {"BufferingOffSendsAtOnce", "BufferPenUps=0\n", "", "", 0, 0, {},
     [](const Moves& m) {
       m.Up(400, 0);
       m.Up(400, 0);
     },
     "M400,0\nM400,0\n", ""},
    {"ToolKind6Plunges", "", "", "", 6, 0, {},
     [](const Moves& m) { m.Down(100, 0); },
     "M100,0\nPD;\n", ""},
    {"ToolKind7PlungesAndIgnoresArcs", "", "", "", 7, 0, {{kRowArcSupport, 1}},
     [](const Moves& m) {
       // The arc returns 0 and sends nothing, so the plunge is the first output: travel with the
       // pen up, then PD.
       EXPECT_EQ(m.Arc(100, 0, 50, 0, 1.0), 0);
       m.Down(0, 50);
     },
     "M0,50\nPD;\n", ""},
    {"SwapAxis", "SwapAxis=1\n", "", "", 0, 0, {},
     [](const Moves& m) { m.Down(10, 20); },
     "PD;\nD20,10\n", ""},
    {"ToolSectionSwapAxisWins", "SwapAxis=1\n", "", "[Tool1]\nSwapAxis=0\n", 0, 0, {},
     [](const Moves& m) { m.Down(10, 20); },
     "PD;\nD10,20\n", ""},
    {"MaxCurveMoves3", "MaxCurveMoves=3\n", "CurveMode=CM1;\nLineMode=CM0;\n", "", 0, 0, {},
     [](const Moves& m) {
       // After three curve moves the mode is closed and reopened (CM0, CM1) before the fourth. A
       // pen-up move closes it too, and the next pen-down move reopens it ahead of PD.
       DEV_SetPlotMode(1);
       for (int i = 0; i < 4; ++i) m.Down(1, 0);
       m.Up(1, 0);
       m.Down(1, 0);
     },
     "CM1;\nPD;\nD1,0\nD1,0\nD1,0\nCM0;\nCM1;\nD1,0\nCM0;\nPU;\nM1,0\nCM1;\nPD;\nD1,0\n", ""},
    {"PenPauseOnce", "", "SetPen=SP%d;\n", "", 0, kPausePen, {},
     [](const Moves& m) {
       DEV_ChangePen(3, 0);
       m.Down(1, 0);
       m.Down(1, 0);
     },
     "SP3;\nPD;\nD1,0\nD1,0\n", ""},
    // The pen pause lifts the tool by the Z value; it goes down again before
    // the pen-down move instead of drawing that move in the air.
    {"PenPauseWithZLiftLowersAgain", "ZMoveUpDn=1\nZMoveAbs=0\n",
     "MoveZup=ZU%.0lf;\nMoveZ=ZD%.0lf,%.0lf;\nSetPen=SP%d;\n", "", 5, kPausePen, {{kRowZValue, 30}},
     [](const Moves& m) {
       m.Down(1, 0);
       DEV_ChangePen(3, 0);
       m.Down(1, 0);
       m.Down(1, 0);
     },
     "ZU-30;\nPU;\nZU30;\nSP0;\nPD;\nD1,0\nZU-30;\nPU;\nSP3;\nZU30;\nPD;\nD1,0\nD1,0\n", ""},
    {"AbsoluteAndClipped", "XYMoveAbs=1\nClipNegative=1\n", "", "", 0, 0, {},
     [](const Moves& m) {
       // X would be 10 - 30 = -20 and is clipped to 0; Y is 20 + 5 = 25.
       m.Down(10, 20);
       m.Down(-30, 5);
     },
     "PD;\nD10,20\nD0,25\n", ""},
    // 32-bit positions saturate instead of wrapping, and the job stops: the
    // move that would leave the range never reaches the device.
    {"PositionsSaturateAndStopTheJob", "XYMoveAbs=1\n", "", "", 0, 0, {},
     [](const Moves& m) {
       m.Down(2147483000, 0);
       EXPECT_EQ(GetAbortFlag(), 0);
       // 2147483000 + 1000 = 2147484000 lies above the 32-bit maximum of 2147483647. The long
       // variant raises the abort flag, while the double variant can hold the position and sends
       // the move.
       m.Down(1000, -5);
       EXPECT_EQ(GetAbortFlag(), m.variant == Variant::kLong ? 1 : 0);
       SetAbort(0);
     },
     "PD;\nD2147483000,0\n", "PD;\nD2147483000,0\nD2147484000,-5\n"},
    {"MovesWithoutPenTemplates", "", "PenUp=\nPenDn=\n", "", 0, 0, {},
     [](const Moves& m) {
       // With no pen commands the move itself carries the pen state, so a change of state is sent
       // even at zero length. With PenDn set, such a move would send only the pen command.
       m.Down(0, 0);
       m.Up(0, 0);
       m.Down(0, 0);
     },
     "D0,0\nM0,0\nD0,0\n", ""},
    {"OtherPenStatesSendNoMove", "", "", "", 0, 0, {},
     [](const Moves& m) { m.Move(7, 7, 8); },
     "", ""},
    {"ArcSupport0IsAStraightMove", "", "RelArc=AR%.0lf,%.0lf,%.2lf;\n", "", 0, 0, {{kRowArcSupport, 0}},
     [](const Moves& m) { m.Arc(100, 50, 50, 0, 1.0); },
     "PD;\nD100,50\n", ""},
    {"SubUnitArcIsAStraightMove", "", "RelArc=AR%.0lf,%.0lf,%.2lf;\n", "", 0, 0, {{kRowArcSupport, 1}},
     [](const Moves& m) { m.Arc(100, 50, 50, 0, 0.0001); },
     "PD;\nD100,50\n", ""},
    {"RelativeCentreArcWithMoveAfterArc", "ArcAbs=0\nMoveAfterArc=1\n", "RelArc=AR%.0lf,%.0lf,%.2lf;\n", "", 0, 0,
     {{kRowArcSupport, 1}},
     [](const Moves& m) { m.Arc(100, 0, 50, 0, std::numbers::pi); },
     "PD;\nAR50,0,-180.00;\nD100,0\n", ""},
    {"AbsoluteEndPointArcs", "XYMoveAbs=1\nArcAngleMult=1\n",
     "ArcCW=CW%.0lf,%.0lf,%.0lf,%.0lf;\nArcCCW=CC%.0lf,%.0lf,%.0lf,%.0lf;\n", "", 0, 0,
     {{kRowArcSupport, 1}},
     [](const Moves& m) {
       // From (10, 10) the first arc ends at (30, 10) around (20, 10), the second at (30, 30)
       // around (30, 20); the end point is printed before the centre. The positive angle selects
       // ArcCW, the negative one ArcCCW. The closing zero move sends nothing.
       m.Down(10, 10);
       m.Arc(20, 0, 10, 0, std::numbers::pi);
       m.Arc(0, 20, 0, 10, -std::numbers::pi / 2);
       m.Down(0, 0);
     },
     "PD;\nD10,10\nCW30,10,20,10;\nCC30,30,30,20;\n", ""},
    {"Move3dOutside3dModeDoesNothing", "", "Move3d=Z%.0lf,%.0lf,%.0lf,%.0lf\n", "", 5, 0, {},
     [](const Moves& m) { EXPECT_EQ(m.Move3d(10, 10, 10), 0); },
     "", ""},
    {"Set3dModeAtDepth50LiftsFirst", "", "MoveZup=ZU%.0lf;\nMoveZ=ZD%.0lf,%.0lf;\nMode3d=M3;\nMode2d=M2;\n", "", 5, 0,
     {{kRowPenUpValue, 7}, {kRowZValue, 9}},
     [](const Moves& m) {
       // The tool is at depth 50, so entering 3-D mode first raises it to 0 (ZU0) and then sends
       // M3. The repeated call sends nothing, because the mode is already on.
       m.ChangeDepth(50);
       DEV_Set3dMode(1);
       DEV_Set3dMode(1);
       DEV_Set3dMode(0);
     },
     "ZD50,9;\nZU0;\nM3;\nM2;\n", ""},
    {"Move3dTracksDepthAndPutsToolDown", "XYMoveAbs=0\nZMoveAbs=0\n",
     "Move3d=Z%.0lf,%.0lf,%.0lf,%.0lf\n", "", 5, 0, {},
     [](const Moves& m) {
       DEV_Set3dMode(1);
       // This buffered pen-up move must be flushed before the tool goes down, or the 3-D line
       // would start 5 units off.
       m.Up(5, 0);
       m.Move3d(10, 0, 20, 4);
       m.Move3d(0, 10, -5);
     },
     "M5,0\nPD;\nZ10,0,20,4\nZ0,10,-5,0\n", ""},
    {"DimensionModeSplitsTheMove", "DimensionMode=1\nZMoveAbs=0\n", "MoveZ=ZD%.0lf,%.0lf;\n", "", 5, 0, {},
     [](const Moves& m) {
       // The long variant splits the move into XY first and depth second. The double variant has
       // no such split and, without a Move3d template, sends only the pen command.
       DEV_Set3dMode(1);
       m.Move3d(10, 0, 20);
     },
     "PD;\nD10,0\nZD20,0;\n", "PD;\n"},
    {"ZMoveUpDnLiftsOnPenUp", "ZMoveUpDn=1\nZMoveAbs=0\n", "MoveZup=ZU%.0lf;\nMoveZ=ZD%.0lf,%.0lf;\n", "", 5, 0,
     {{kRowZValue, 30}},
     [](const Moves& m) {
       // Z is relative here and both directions go through MoveZup: -30 lifts, 30 lowers. The
       // first pen-down move starts with a lift as well, so the tool is at a known height before
       // it is lowered.
       m.Down(1, 0);
       m.Up(1, 0);
       m.Down(1, 0);
     },
     "ZU-30;\nPU;\nZU30;\nPD;\nD1,0\nZU-30;\nPU;\nM1,0\nZU30;\nPD;\nD1,0\n", ""},
    {"MoveZupTakesOneValueLongTwoDouble", "", "MoveZup=ZU%.0lf,%.0lf;\nMoveZ=ZD%.0lf,%.0lf;\n", "", 5, 0,
     {{kRowPenUpValue, 7}, {kRowZValue, 9}},
     [](const Moves& m) {
       // Going deeper, to 50, uses MoveZ; coming back up to 20 uses MoveZup. Its second
       // placeholder stays empty in the long variant and takes the pen-up value 7 in the double
       // one.
       m.ChangeDepth(50);
       m.ChangeDepth(20);
     },
     "ZD50,9;\nZU20,;\n", "ZD50,9;\nZU20,7;\n"},
    {"ByteLimitPausesForANewBufferLoad", "SendPauses=1\n", "PauseBuffer=PB;\n", "[Tool1]\nToolInit=TI;\nToolEnd=TE;\n",
     0, 0, {},
     [](const Moves& m) {
       m.Down(5, 0);
       Channel().byte_limit = 1000;
       Channel().byte_counter = 1001;  // as if the last move had filled the buffer
       // The limit is checked after the move: D1,0 still goes out, then the pen lifts, the tool
       // ends, the pause is sent and the tool starts again. The pen stays up until the next move
       // needs it down.
       m.Down(1, 0);
       EXPECT_EQ(Channel().byte_counter, 0);
       m.Down(2, 0);
     },
     "PD;\nD5,0\nD1,0\nPU;\nTE;\nPB;\nTI;\nPD;\nD2,0\n", ""},
    {"TestTileFeedsAndRestartsX", "XYMoveAbs=1\n", "Feed=FD%.0lf;\n", "", 0, 0, {},
     [](const Moves& m) {
       m.Down(10, 10);
       // The feed restarts X at 0 but keeps Y, so the next move from (10, 10) by (1, 1) goes to
       // (1, 11).
       EXPECT_EQ(DEV_DefTestTile(250), 0);
       m.Down(1, 1);
     },
     "PD;\nD10,10\nFD250;\nD1,11\n", ""},
    {"HomeSetsPositionAndZOffset", "XYMoveAbs=1\n", "Home=H%.0lf,%.0lf,%.0lf;\n", "", 0, 0, {},
     [](const Moves& m) {
       m.Home(100, 200, 5);
       m.Down(1, 1);
     },
     "H100,200,5;\nPD;\nD101,201\n", ""},
};

class MoveTable : public ::testing::TestWithParam<std::tuple<int, Variant>> {};

TEST_P(MoveTable, SendsTheExpectedBytes) {
  const auto& [index, variant] = GetParam();
  const MoveCase& c = kCases[index];
  BenchDevice device{MergeIniLines(kPlotterSetup, c.setup), MergeIniLines(kPlotterGeneric, c.generic), c.sections};
  device.variant = variant;
  JobBench bench(device);
  DEV_Initial(BenchJob(0, c.tool_kind, c.pause_flags, c.rows));
  // Drops the start-up bytes of DEV_Initial, so that the comparison sees the case's own output
  // alone.
  bench.Take();
  c.job(Moves{variant});
  const std::string& expected =
      variant == Variant::kDouble && !c.expected_double.empty() ? c.expected_double : c.expected_long;
  EXPECT_EQ(bench.Take(), expected);
}

std::string CaseName(const ::testing::TestParamInfo<MoveTable::ParamType>& info) {
  return std::string(kCases[std::get<0>(info.param)].name) +
         (std::get<1>(info.param) == Variant::kLong ? "_long" : "_double");
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveTable,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kCases))),
                                            ::testing::Values(Variant::kLong, Variant::kDouble)),
                         CaseName);

// Whether a device can carry out 3-D moves at all, so that a host can refuse
// a design with 3-D lines before sending anything.
TEST(CanMove3d, NeedsAMoveOrADepthCommand) {
  // A Move3d template is enough for either variant. DimensionMode=1 with a depth command counts
  // for the long variant only, in line with the split move that only that variant carries out.
  struct Case {
    const char* name;
    std::string setup, generic;
    Variant variant;
    bool can;
  } cases[] = {
      {"Move3d template", "", "Move3d=Z%.0lf,%.0lf,%.0lf;\n", Variant::kLong, true},
      {"Move3d template, double", "", "Move3d=Z%.0lf,%.0lf,%.0lf;\n", Variant::kDouble, true},
      {"nothing", "", "MoveZ=ZD%.0lf;\n", Variant::kLong, false},
      {"DimensionMode with MoveZ", "DimensionMode=1\n", "MoveZ=ZD%.0lf;\n", Variant::kLong, true},
      {"DimensionMode without a depth command", "DimensionMode=1\n", "", Variant::kLong, false},
      {"DimensionMode is not for the double variant", "DimensionMode=1\n", "MoveZ=ZD%.0lf;\n", Variant::kDouble,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BenchDevice device{MergeIniLines(kPlotterSetup, c.setup), MergeIniLines(kPlotterGeneric, c.generic), ""};
    device.variant = c.variant;
    // No DEV_Initial follows: the answer has to come from the device's setup alone, before a job
    // exists.
    JobBench bench(device);
    EXPECT_EQ(CanMove3d(), c.can);
  }
}

class MoveState : public ::testing::TestWithParam<Variant> {};

TEST_P(MoveState, NcPositionFollowsMovesAndArcs) {
  BenchDevice device{kPlotterSetup, MergeIniLines(kPlotterGeneric, "RelArc=AR%.0lf,%.0lf,%.2lf;\n")};
  device.variant = GetParam();
  JobBench bench(device);
  DEV_Initial(BenchJob(0, 0, 0, {{kRowArcSupport, 1}}));
  Moves m{GetParam()};
  m.Down(10, 20);
  m.Up(5, 0);
  m.Down(0, 0);
  m.Arc(100, 0, 50, 0, 1.0);
  EXPECT_DOUBLE_EQ(NextRecordStart().x, 115);
  EXPECT_DOUBLE_EQ(NextRecordStart().y, 20);
  if (GetParam() == Variant::kLong) {
    EXPECT_EQ(State().lng.x, 115);
  } else {
    EXPECT_DOUBLE_EQ(State().dbl.x, 115);
  }
}

TEST_P(MoveState, WithoutAJobNothingMoves) {
  BenchDevice device{kPlotterSetup, kPlotterGeneric};
  device.variant = GetParam();
  JobBench bench(device);
  ASSERT_FALSE(JobStarted());
  Moves m{GetParam()};
  EXPECT_EQ(m.Down(10, 20), 0);
  EXPECT_EQ(m.Up(10, 20), 0);
  ArcRecord arc{};
  ArcRecordDbl arc_dbl{};
  // Without a job the arc call hands back its second argument. The 7 tells this apart from the
  // plain 0 that the moves return.
  EXPECT_EQ(GetParam() == Variant::kLong ? DEV_SendArc(&arc, 7) : DEV_SendArcDbl(&arc_dbl, 7), 7);
  EXPECT_EQ(bench.Take(), "");
}

INSTANTIATE_TEST_SUITE_P(Variants, MoveState, ::testing::Values(Variant::kLong, Variant::kDouble),
                         [](const auto& info) { return info.param == Variant::kLong ? "long" : "double"; });

}  // namespace

// The example router's G-code through LinuxCNC's standalone interpreter
// rs274: every golden program is accepted, and the canonical moves it makes
// are the design's cuts at their depths and feeds, travel above the
// material, the spindle on for every cut and stopped only with the tool
// lifted, and a stop for the operator before every new tool.
#include <dirent.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/e2e_golden.h"
#include "support/e2e_process.h"
#include "support/machine_check.h"
#include "support/rs274_canon.h"

namespace {

using Texts = std::vector<std::string>;

const MachineTraits kGcode{true, true, 0.0005};
const char* const kMissing = "rs274 is not installed: scripts/deps.sh installs it (Debian package linuxcnc-uspace)";

struct ProgramCase {
  const char* name;
  const char* golden;
  const char* design;    // below the source tree
  double xy, z;          // the device's feeds before the design's first tool (inches per minute)
  // The depth of cuts the design gives none: the router's "DefaultDepthmm".
  double default_depth_mm = 0;
};

void PrintTo(const ProgramCase& c, std::ostream* os) { *os << c.name; }

const ProgramCase kPrograms[] = {
    {"SignOnRouter", "sign_router.nc", "examples/base/designs/sign.tsd", 60, 20, 0.5},
    {"PlaqueOnRouter", "plaque_router.nc", "examples/base/designs/plaque.tsd", 60, 20},
};

class GoldenProgram : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(GoldenProgram, InterpreterCutsTheDesign) {
  const ProgramCase& c = GetParam();
  const std::string rs274 = Rs274Path();
  ASSERT_FALSE(rs274.empty()) << kMissing;
  TempDir dir;
  Rs274Run run = RunRs274(rs274, GoldenPath(c.golden), dir.path());
  ASSERT_TRUE(run.process.exited) << run.process.err;
  EXPECT_EQ(run.process.status, 0) << run.process.err;
  EXPECT_EQ(run.errors, Texts{});
  std::vector<DesignCut> cuts;
  std::string error;
  ASSERT_TRUE(ReadDesignCuts(SourcePath(c.design), c.xy, c.z, &cuts, &error)) << error;
  ASSERT_FALSE(cuts.empty());
  for (DesignCut& cut : cuts) {
    if (cut.three_d || cut.from.z != 0 || cut.to.z != 0) continue;
    cut.from.z = cut.to.z = -c.default_depth_mm / 25.4;
  }
  EXPECT_EQ(CheckMachineMoves(run.moves, cuts, kGcode), Texts{});
}

INSTANTIATE_TEST_SUITE_P(Rs274, GoldenProgram, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) { return info.param.name; });

// Every G-code golden file, with a design case above or not, is a program
// the interpreter runs without an error.
TEST(Rs274Golden, EveryProgramRuns) {
  const std::string rs274 = Rs274Path();
  ASSERT_FALSE(rs274.empty()) << kMissing;
  const std::string folder = GoldenPath("");
  DIR* d = opendir(folder.c_str());
  ASSERT_NE(d, nullptr) << folder;
  std::set<std::string> programs;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".nc") == 0) programs.insert(name);
  }
  closedir(d);
  for (const ProgramCase& c : kPrograms) EXPECT_EQ(programs.count(c.golden), 1u) << c.golden;
  for (const std::string& name : programs) {
    TempDir dir;
    Rs274Run run = RunRs274(rs274, GoldenPath(name), dir.path());
    ASSERT_TRUE(run.process.exited) << name;
    EXPECT_EQ(run.process.status, 0) << name << "\n" << run.process.err;
    EXPECT_EQ(run.errors, Texts{}) << name;
    EXPECT_FALSE(run.moves.empty()) << name;
  }
}

// The value of a key of the router's device ini, its "\n" escapes decoded.
std::string RouterKey(const std::string& key) {
  const std::string ini = ReadWholeFile(SourcePath("examples/base/devices/gcode_router.ini"));
  std::size_t at = ini.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  at += key.size() + 2;
  std::string value = ini.substr(at, ini.find('\n', at) - at);
  for (std::size_t n; (n = value.find("\\n")) != std::string::npos;) value.replace(n, 2, "\n");
  return value;
}

// What an aborted job sends last ([Generic] "CancelEndJob", with its "~":
// no line number) lifts the bit out of the material before the spindle stops.
TEST(Rs274Abort, CancelEndJobLiftsBeforeTheSpindleStops) {
  const std::string rs274 = Rs274Path();
  ASSERT_FALSE(rs274.empty()) << kMissing;
  std::string cancel = RouterKey("CancelEndJob");
  ASSERT_EQ(cancel.rfind("~", 0), 0u) << cancel;
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "aborted.nc", "G20 G90\nM3 S18000\nG1 Z-0.2 F20\nG1 X1 F60\n" +
                                                     cancel.substr(1) + "\n"));
  Rs274Run run = RunRs274(rs274, dir / "aborted.nc", dir.path());
  ASSERT_EQ(run.process.status, 0) << run.process.err;
  EXPECT_EQ(run.errors, Texts{});
  Texts events;
  for (const MachineMove& m : run.moves) {
    if (m.kind == MachineMove::kSpindleOff) events.push_back(m.to.z > 0 ? "stop above" : "stop in the material");
    if (m.kind == MachineMove::kEnd) events.push_back(m.to.z > 0 ? "end above" : "end in the material");
  }
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "stop above");
  EXPECT_EQ(events.back(), "end above");
}

// A two-tool design and a program that cuts it right; each case spoils the
// program the way a device ini could, and the check must name the fault.
const char kTwoTools[] =
    "units in\n"
    "tool A 1 1 2.54 0.84666667 0 0\n"
    "depth 0.1\n"
    "move 0 0\n"
    "line 1 0\n"
    "tool B 2 2 2.54 0.84666667 0 0\n"
    "move 0 1\n"
    "line 1 1\n";

const char kRightProgram[] =
    "G20 G90\nG0 Z0.25\nM0\nM3 S1000\nG0 X0 Y0\nG1 Z-0.1 F20\nG1 X1 Y0 F60\nG1 Z0.25 F20\nM5\n"
    "M0\nM3 S1000\nG0 X0 Y1\nG1 Z-0.1 F20\nG1 X1 Y1 F60\nG1 Z0.25 F20\nM5\nM30\n";

const SpoiledCase kSpoiled[] = {
    {"Right", "", "", ""},
    {"CutAtThePlungeFeed", "G1 X1 Y0 F60", "G1 X1 Y0", "cut at another feed"},
    {"PlungeAtTheCutFeed", "G1 Z-0.1 F20\nG1 X1 Y1", "G1 Z-0.1 F60\nG1 X1 Y1", "plunge at another feed"},
    {"NoLiftBeforeTheEnd", "G1 Z0.25 F20\nM5\nM30", "M5\nM30", "spindle stopped with the tool in the material"},
    {"TravelInTheMaterial", "G1 X1 Y0 F60\n", "G1 X1 Y0 F60\nG0 X1 Y0.5\nG0 X1 Y0\n", "travel at or below"},
    {"NoStopForTheNewTool", "M5\nM0\nM3 S1000\nG0 X0 Y1", "G0 X0 Y1", "new tool without a stop"},
    {"StopWithTheSpindleOn", "M5\nM0\nM3 S1000\nG0 X0 Y1", "M0\nG0 X0 Y1", "stop for the operator with the spindle"},
    {"WrongDepth", "G1 Z-0.1 F20\nG1 X1 Y0", "G1 Z-0.05 F20\nG1 X1 Y0", "cut not in the design at its depth"},
    {"CutWithoutSpindle", "M0\nM3 S1000\nG0 X0 Y0", "M0\nG0 X0 Y0", "cut without the spindle"},
    {"PathLeftOut", "G1 X1 Y1 F60\n", "", "design cut never made"},
};

class SpoiledProgram : public ::testing::TestWithParam<SpoiledCase> {};

TEST_P(SpoiledProgram, CheckNamesTheFault) {
  const SpoiledCase& c = GetParam();
  const std::string rs274 = Rs274Path();
  ASSERT_FALSE(rs274.empty()) << kMissing;
  TempDir dir;
  std::string program = kRightProgram;
  ASSERT_TRUE(Spoil(c, &program)) << c.from;
  ASSERT_TRUE(WriteWholeFile(dir / "job.nc", program));
  ASSERT_TRUE(WriteWholeFile(dir / "design.tsd", kTwoTools));
  Rs274Run run = RunRs274(rs274, dir / "job.nc", dir.path());
  ASSERT_EQ(run.process.status, 0) << run.process.err;
  std::vector<DesignCut> cuts;
  std::string error;
  ASSERT_TRUE(ReadDesignCuts(dir / "design.tsd", 0, 0, &cuts, &error)) << error;
  Texts faults = CheckMachineMoves(run.moves, cuts, kGcode);
  if (*c.fault == '\0') {
    EXPECT_EQ(faults, Texts{});
    return;
  }
  bool named = false;
  for (const std::string& f : faults) named = named || f.rfind(c.fault, 0) == 0;
  EXPECT_TRUE(named) << c.fault << "\n" << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Rs274, SpoiledProgram, ::testing::ValuesIn(kSpoiled),
                         [](const ::testing::TestParamInfo<SpoiledCase>& info) { return info.param.name; });

// A quarter circle of 10 mm radius whose centre is rounded to 0.001 in ends
// 0.0254 mm off its circle: the interpreter takes it, a strict controller
// (0.005 mm and 0.1 % of the radius) does not, and the check says so. To
// 0.0001 in it closes.
TEST(Rs274Arcs, RoundingToThreeDecimalsFailsTheStrictArcCheck) {
  const struct {
    const char* arc;
    bool closes;
  } cases[] = {
      {"G0 X0.394 Y4.724\nG3 X0.000 Y4.331 I0.000 J-0.393 F60\n", false},
      {"G0 X0.3937 Y4.7244\nG3 X0.0000 Y4.3307 I0.0000 J-0.3937 F60\n", true},
  };
  const std::string rs274 = Rs274Path();
  ASSERT_FALSE(rs274.empty()) << kMissing;
  for (const auto& c : cases) {
    TempDir dir;
    ASSERT_TRUE(WriteWholeFile(dir / "arc.nc", std::string("G20 G90\n") + c.arc + "M30\n"));
    Rs274Run run = RunRs274(rs274, dir / "arc.nc", dir.path());
    ASSERT_EQ(run.process.status, 0) << c.arc << run.process.err;
    bool refused = false;
    for (const std::string& f : CheckMachineMoves(run.moves, {}, kGcode)) {
      refused = refused || f.rfind("arc start and end radius differ", 0) == 0;
    }
    EXPECT_EQ(refused, !c.closes) << c.arc;
  }
}

}  // namespace

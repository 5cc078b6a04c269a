// The example engraver's commands (its own dialect, not G-code) read back by
// the tests' reader and held against the design: every cut at its depth,
// every travel above the material, and the job ending with the cutter lifted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_golden.h"
#include "support/e2e_process.h"
#include "support/engraver_reader.h"
#include "support/machine_check.h"

namespace {

using Texts = std::vector<std::string>;

// Three decimals of an inch.
const MachineTraits kEngraver{false, false, 0.001};

struct EngravingCase {
  const char* name;
  const char* golden;
  const char* design;  // below the source tree
};

void PrintTo(const EngravingCase& c, std::ostream* os) { *os << c.name; }

const EngravingCase kEngravings[] = {
    {"SignOnEngraver", "sign_engraver.eng", "examples/base/designs/sign.tsd"},
    {"ReliefOnEngraver", "relief_engraver.eng", "tests/apps/data/relief.tsd"},
};

class GoldenEngraving : public ::testing::TestWithParam<EngravingCase> {};

TEST_P(GoldenEngraving, CommandsCutTheDesign) {
  const EngravingCase& c = GetParam();
  std::vector<MachineMove> moves;
  std::string error;
  ASSERT_TRUE(ReadEngraverCommands(ReadWholeFile(GoldenPath(c.golden)), &moves, &error)) << error;
  std::vector<DesignCut> cuts;
  ASSERT_TRUE(ReadDesignCuts(SourcePath(c.design), 0, 0, &cuts, &error)) << error;
  ASSERT_FALSE(cuts.empty());
  EXPECT_EQ(CheckMachineMoves(moves, cuts, kEngraver), Texts{});
}

INSTANTIATE_TEST_SUITE_P(Engraver, GoldenEngraving, ::testing::ValuesIn(kEngravings),
                         [](const ::testing::TestParamInfo<EngravingCase>& info) { return info.param.name; });

// A small design and commands that engrave it right; each case spoils the
// commands, and the reader or the check must name the fault.
const char kFrame[] = "units in\ndepth 0.05\nmove 0 0\nline 1 0\nmove 0 1\nline 1 1\n";
const char kRight[] =
    ";ENGRAVE START\r\nABS;\r\nZ 0.200 0.010;\r\nM 0.000 0.000;\r\nZ -0.050;\r\nL 1.000 0.000;\r\n"
    "Z 0.200 0.010;\r\nM 0.000 1.000;\r\nZ -0.050;\r\nL 1.000 1.000;\r\nZ 0.200 0.010;\r\n;ENGRAVE END\r\n";

const SpoiledCase kSpoiled[] = {
    {"Right", "", "", ""},
    {"NoLiftBeforeTravel", "L 1.000 0.000;\r\nZ 0.200 0.010;\r\n", "L 1.000 0.000;\r\n", "travel at or below"},
    {"EndsInTheMaterial", "L 1.000 1.000;\r\nZ 0.200 0.010;\r\n", "L 1.000 1.000;\r\n", "program ends with the tool"},
    {"WrongDepth", "Z -0.050;\r\nL 1.000 1.000;", "Z -0.030;\r\nL 1.000 1.000;", "cut not in the design at its depth"},
    {"PathLeftOut", "L 1.000 1.000;\r\n", "", "design cut never made"},
    {"UnknownCommand", "ABS;", "REL;", "reader: "},
    {"NoLineEnd", ";ENGRAVE END\r\n", ";ENGRAVE END", "reader: "},
};

class SpoiledEngraving : public ::testing::TestWithParam<SpoiledCase> {};

TEST_P(SpoiledEngraving, CheckNamesTheFault) {
  const SpoiledCase& c = GetParam();
  std::string commands = kRight;
  ASSERT_TRUE(Spoil(c, &commands)) << c.from;
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "design.tsd", kFrame));
  std::vector<DesignCut> cuts;
  std::string error;
  ASSERT_TRUE(ReadDesignCuts(dir / "design.tsd", 0, 0, &cuts, &error)) << error;
  std::vector<MachineMove> moves;
  Texts faults;
  if (!ReadEngraverCommands(commands, &moves, &error)) {
    faults.push_back("reader: " + error);
  } else {
    faults = CheckMachineMoves(moves, cuts, kEngraver);
  }
  if (*c.fault == '\0') {
    EXPECT_EQ(faults, Texts{});
    return;
  }
  bool named = false;
  for (const std::string& f : faults) named = named || f.rfind(c.fault, 0) == 0;
  EXPECT_TRUE(named) << c.fault << "\n" << ::testing::PrintToString(faults);
}

INSTANTIATE_TEST_SUITE_P(Engraver, SpoiledEngraving, ::testing::ValuesIn(kSpoiled),
                         [](const ::testing::TestParamInfo<SpoiledCase>& info) { return info.param.name; });

}  // namespace

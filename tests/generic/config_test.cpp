// The generic driver's configuration: templates from [Generic] and the tool
// sections, the per-job settings and the move-control variables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "frontend/driver_state.h"
#include "generic/command_lines.h"
#include "generic/generic_config.h"
#include "generic/load_templates.h"
#include "generic/read_generic_setup.h"
#include "generic/read_generic_variables.h"
#include "generic/unit_scale.h"
#include "generic/variable_table.h"
#include "platform/ui/scripted_user.h"
#include "transport/abort_flag.h"
#include "support/config_bench.h"

namespace {

// The tests write a device ini through ConfigBench, have the driver read it, and compare the
// results with fixed values. Templates are checked straight after loading, while settings, driver
// state and move-control variables are checked after ReadGenericSetup has run for a job. Those
// results sit in shared objects reached through Generic(), Settings(), State() and Variables(), so
// a second read inside one test starts from what the first one left, and several tests depend on
// that. The bench therefore has to exist before anything is read. The variable-definition scanner
// and the unit parser are also called directly, without an ini.
TEST(ConfigTemplates, TemplatesLoadFromGenericWithEscapesDecoded) {
  // The doubled backslash puts the four characters \027 into the ini, so the decoding is done by
  // the loader and not by the C++ compiler. The quotes around PreLine keep its trailing blank, and
  // they are gone from the loaded text.
  ConfigBench bench("[Generic]\nPenDn=PD;\nTerm=\nStartJob=\\027E\nEndJob=unknown\nMoveDn=PD%.0lf,%.0lf;\n"
                    "PreLine=\"N%d \"\nToolInit=never from Generic\n");
  GenericConfig* g = Generic();
  ASSERT_NE(g, nullptr);
  EXPECT_STREQ(g->PenDn, "PD;");
  EXPECT_STREQ(g->Term, "");
  // The literal is split because a hex escape takes in every hex digit that follows, and E is one.
  EXPECT_STREQ(g->StartJob, "\x1b" "E");
  EXPECT_STREQ(g->EndJob, "");
  EXPECT_STREQ(g->MoveDn, "PD%.0lf,%.0lf;");
  EXPECT_STREQ(g->PreLine, "N%d ");
  EXPECT_STREQ(g->ToolInit, "");  // read from the tool section only
}

TEST(ConfigTemplates, KeysAreCutToTheirSlots) {
  std::string longTerm(30, 'T');
  std::string longMove(200, 'M');
  ConfigBench bench("[Generic]\nTerm=" + longTerm + "\nMoveUp=" + longMove + "\n");
  // The lengths leave room for the terminator: 9 characters of Term and 79 of MoveUp are kept.
  EXPECT_EQ(std::string(Generic()->Term), longTerm.substr(0, 9));
  EXPECT_EQ(std::string(Generic()->MoveUp), longMove.substr(0, 79));
  EXPECT_EQ(Generic()->Feed[0], '\0');  // the neighbour slot is untouched
}

// Rows must stand in id order, and each offset must equal the sum of the capacities before it. The
// final sum matching sizeof(GenericConfig) shows there is no gap, padding or field without a row.
// A template added to the struct therefore needs its row at the same position.
TEST(ConfigTemplates, SlotTableFollowsTheBlock) {
  const TemplateSlot* slots = TemplateSlots();
  std::size_t offset = 0;
  for (int i = 0; i < kTemplateCount; ++i) {
    EXPECT_EQ(static_cast<int>(slots[i].id), i);
    EXPECT_EQ(slots[i].offset, offset) << slots[i].key;
    offset += slots[i].capacity;
  }
  EXPECT_EQ(offset, sizeof(GenericConfig));
  EXPECT_STREQ(slots[27].key, "ToolInit");
  EXPECT_STREQ(slots[29].key, "Term");
}

TEST(ConfigTemplates, ToolSectionOverridesPersistUntilTheNextLoad) {
  ConfigBench bench("[Generic]\nPenUp=PU;\nPenDn=PD;\n[Tool2]\nPenUp=UP2;\nToolInit=T2 start\nToolEnd=T2 end\n"
                    "[Tool1]\nToolInit=T1 start\n");
  // Columns count from 0 and tool sections from 1, so column 1 reads [Tool2]. PenDn is missing
  // there and keeps its [Generic] text.
  ReadGenericSetup(JobWithColumn(1), 1);
  EXPECT_STREQ(Generic()->PenUp, "UP2;");
  EXPECT_STREQ(Generic()->PenDn, "PD;");
  EXPECT_STREQ(Generic()->ToolInit, "T2 start");
  EXPECT_STREQ(Generic()->ToolEnd, "T2 end");
  // A later job of column 0 keeps the replaced PenUp; ToolInit/ToolEnd are its own.
  ReadGenericSetup(JobWithColumn(0), 0);
  EXPECT_STREQ(Generic()->PenUp, "UP2;");
  EXPECT_STREQ(Generic()->ToolInit, "T1 start");
  // [Tool1] has no ToolEnd, so the slot is emptied; keeping "T2 end" would send the previous
  // tool's ending.
  EXPECT_STREQ(Generic()->ToolEnd, "");
  // Loading [Generic] again is what discards the PenUp taken from [Tool2].
  bench.Reload();
  EXPECT_STREQ(Generic()->PenUp, "PU;");
}

TEST(ConfigTemplates, ToolSectionNames) {
  // Six bytes hold "Tool", one digit and the terminator, so a two-digit tool number would not fit.
  char name[6];
  // The index is zero-based: 3 gives Tool4. The out-of-range values -1 and 9 fall back to Tool1.
  for (auto [t, expected] : {std::pair{0, "Tool1"}, {3, "Tool4"}, {2, "Tool3"}, {-1, "Tool1"}, {9, "Tool1"}}) {
    ToolSectionName(t, name);
    EXPECT_STREQ(name, expected) << t;
  }
}

TEST(ConfigSetup, DefaultsOfTheKeyTable) {
  ConfigBench bench("page=24000,12000,1016\n");
  CommandLines().line_counter = 77;
  State().last_pen = 5;
  State().mode_3d = 1;
  State().pen_state = 1;
  State().first_tool = 0;
  State().z_surface = 2.5;
  ReadJobSetup(JobWithColumn(0, {{17, 0x30001}, {0, 11}, {1, 22}, {2, 33}, {16, 0}}), 0);
  const GenericSettings& g = Settings();
  EXPECT_EQ(g.pageLength, 24000);  // the first value is the length
  EXPECT_EQ(g.pageWidth, 12000);
  EXPECT_EQ(g.plotterResolution, 1016);
  EXPECT_EQ(g.zRes, 1016);  // default: the plotter resolution
  EXPECT_EQ(g.maxVector, 0);
  EXPECT_EQ(g.penUpMergeLimit, 0);
  EXPECT_EQ(g.arcAngleMult, 100);
  EXPECT_EQ(g.divisor, 0);
  EXPECT_EQ(g.maxCurveMoves, 32000);
  int switches[] = {g.sendPauses, g.displayPauses, g.xyMoveAbs, g.zMoveAbs, g.arcAbs, g.absArcEndPoint,
                    g.absArcCenter, g.downNeg, g.moveAfterArc, g.bufferPenUps, g.sendInitBefore, g.zMoveUpDn,
                    g.clipNegative, g.sendLastMove, g.swapAxis, g.dimensionMode, g.feedOnMoveLine,
                    g.needToolAtStart};
  int defaults[] = {0, 3, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
  for (int i = 0; i < 18; ++i) EXPECT_EQ(switches[i], defaults[i]) << "switch " << i;
  EXPECT_EQ(g.variableCount, 0);
  EXPECT_EQ(g.xySpeedVariable, kNoVariable);
  EXPECT_EQ(CommandLines().line_counter, 1);
  EXPECT_EQ(CommandLines().line_increment, 1);
  const DriverState& s = State();
  EXPECT_EQ(s.last_pen, kNoPen);
  EXPECT_EQ(s.mode_3d, 0);
  EXPECT_EQ(s.pen_state, 0);
  EXPECT_EQ(s.first_tool, 1);
  EXPECT_EQ(s.z_surface, 0.0);
  EXPECT_EQ(s.pause_mask, 1 | 32 | 64);  // low 16 bits of row 17, buffer and page always
  EXPECT_EQ(s.pen_dn_value, 11);
  EXPECT_EQ(s.pen_up_value, 22);
  EXPECT_EQ(s.z_value, 33);
  EXPECT_EQ(s.buffer_pen_ups, 1);
}

TEST(ConfigSetup, MergeLimitAndLineNumbering) {
  struct Case {
    const char* ini;
    int mergeLimit;
    int lineCounter;
    int lineIncrement;
  } cases[] = {
      {"MaxVector=4000\nMaxUpVector=0\n", 4000, 1, 1},
      {"MaxVector=4000\nMaxUpVector=8000\n", 8000, 1, 1},
      {"MaxVector=4000xyz\n", 4000, 1, 1},
      {"MaxVector=99999999999\n", 2147483647, 1, 1},
      {"[Generic]\nPrelineStart=-5\nPrelineIncrement=-2\n", 0, 1, 1},
      {"[Generic]\nPrelineStart=10\nPrelineIncrement=5\n", 0, 10, 5},
  };
  for (const Case& c : cases) {
    ConfigBench bench(c.ini);
    ReadGenericSetup(JobWithColumn(0), 0);
    EXPECT_EQ(Settings().penUpMergeLimit, c.mergeLimit) << c.ini;
    EXPECT_EQ(CommandLines().line_counter, c.lineCounter) << c.ini;
    EXPECT_EQ(CommandLines().line_increment, c.lineIncrement) << c.ini;
  }
}

// The tool section wins in both directions. The case with 0 in [Tool1] matters most: a reader that
// took 0 for "key missing" would fall back to the 1 in [Setup].
TEST(ConfigSetup, ToolSectionSwapAxisWins) {
  struct Case {
    const char* ini;
    int swap;
  } cases[] = {
      {"SwapAxis=1\n", 1},
      {"SwapAxis=1\n[Tool1]\nSwapAxis=0\n", 0},
      {"SwapAxis=0\n[Tool1]\nSwapAxis=1\n", 1},
  };
  for (const Case& c : cases) {
    ConfigBench bench(c.ini);
    ReadGenericSetup(JobWithColumn(0), 0);
    EXPECT_EQ(Settings().swapAxis, c.swap) << c.ini;
  }
}

TEST(ConfigSetup, ArcsWithAxisSwapAbortTheJobAndReadingGoesOn) {
  ConfigBench bench("SwapAxis=1\n[Generic]\nPenUp=PU;\n[Tool1]\nPenUp=TOOL;\n");
  // The abort flag and the box log outlive a single test, so both are cleared to make sure that
  // what is found below comes from this read.
  SetAbort(0);
  ui::script::ClearLog();
  // A nonzero row 16 asks for arcs, which conflicts with SwapAxis=1.
  ReadGenericSetup(JobWithColumn(0, {{16, 1}}), 0);
  EXPECT_NE(GetAbortFlag(), 0);
  std::vector<std::string> boxes = ui::script::BoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Can't use arcs with Axis Swap"), std::string::npos) << boxes[0];
  EXPECT_STREQ(Generic()->PenUp, "TOOL;");  // the setup was completed all the same
  // Cleared again so that the abort does not reach later tests.
  SetAbort(0);
}

TEST(ConfigVariables, CountBindingsFlagsAndLinks) {
  ConfigBench bench(
      "[MoveControl]\nVariables=5\nXYSpeed=2\nDwell=2\nZSpeed=4\nTurret=13\n"
      "V1=Speed,in/sec,1,100,VS%d;\n"
      "V2=Feed,0.1mm,0,500,F%d\n"
      "V3=Part A,sec,0,9,A%d~\n"
      "V4=Part B,,0,9,B%d\n"
      "V7=Seven,cm,-5,5,S%.2f\n"
      "V12=Last,mm,0,1,L%d\n");
  ReadGenericSetup(JobWithColumn(0), 0);
  EXPECT_EQ(Settings().variableCount, 5);
  EXPECT_EQ(Settings().xySpeedVariable, 1);
  EXPECT_EQ(Settings().dwellVariable, 1);
  EXPECT_EQ(Settings().zSpeedVariable, 3);
  EXPECT_EQ(Settings().turretVariable, kNoVariable);  // no variable 13
  const MoveControlTable& t = *Variables();
  struct Expect {
    int index;
    const char* name;
    const char* units;
    int minimum, maximum;
    const char* command;
    int kind;
    int flags;
    double scale;
  } expected[] = {
      {0, "Speed", "in/sec", 1, 100, "VS%d;", kVariableNone, kVariableActive, 1 / 2.54},
      {1, "Feed", "0.1mm", 0, 500, "F%d", kVariableXYSpeed, kVariableActive | kVariableBound, 100},
      {2, "Part A", "sec", 0, 9, "A%d~", kVariableNone, kVariableActive | kVariableLinked, 1},
      {3, "Part B", "", 0, 0, "", kVariableZSpeed, kVariableActive | kVariableBound | kVariableLinked, 1},
      {6, "Seven", "cm", -5, 5, "S%.2f", kVariableNone, 0, 1},
      {11, "Last", "mm", 0, 1, "L%d", kVariableNone, 0, 10},
  };
  for (const Expect& e : expected) {
    const MoveControlVariable& v = t.entry[e.index];
    SCOPED_TRACE(e.index);
    EXPECT_STREQ(v.name, e.name);
    EXPECT_STREQ(v.units, e.units);
    EXPECT_EQ(v.minimum, e.minimum);
    EXPECT_EQ(v.maximum, e.maximum);
    EXPECT_STREQ(v.command, e.command);
    EXPECT_EQ(v.kind, e.kind);
    EXPECT_EQ(v.flags, e.flags);
    EXPECT_NEAR(v.scale, e.scale, 1e-12);
  }
  EXPECT_EQ(t.entry[4].flags, 0);  // V5 is not defined: untouched
  EXPECT_EQ(t.entry[4].name[0], '\0');
}

TEST(ConfigVariables, ToolSectionLimitsTheCount) {
  ConfigBench bench("[MoveControl]\nVariables=8\n[Tool2]\nVariables=3\n");
  ReadGenericSetup(JobWithColumn(1), 1);
  EXPECT_EQ(Settings().variableCount, 3);
  // Unlike a replaced template, the count from [Tool2] does not carry over: with no [Tool1]
  // section this job gets the 8 of [MoveControl] again.
  ReadGenericSetup(JobWithColumn(0), 0);
  EXPECT_EQ(Settings().variableCount, 8);
}

TEST(ConfigVariables, FlagsAreOnlyAdded) {
  ConfigBench bench("[MoveControl]\nVariables=2\nV1=A,in,0,1,A%d\n");
  ReadGenericSetup(JobWithColumn(0), 0);
  EXPECT_EQ(Variables()->entry[0].flags, kVariableActive);
  // The ini changes but the variable table is kept. With Variables=0 this read would not activate
  // V1 itself, so the active flag found below is left from the first read, and XYSpeed=1 adds the
  // bound flag to it.
  bench.Rewrite("[MoveControl]\nVariables=0\nXYSpeed=1\nV1=A,in,0,1,A%d\n");
  ReadGenericSetup(JobWithColumn(0), 0);
  EXPECT_EQ(Variables()->entry[0].flags, kVariableActive | kVariableBound);
}

// The result counts the fields stored before the scan stops, and fields after that point keep
// their old contents. An empty name stops it at 0, and a minimum of "x" at 2. Texts too long for
// their field are cut to 39, 19 and 29 characters for name, units and command, and the scan still
// goes on at the next comma. The command comes last, so commas inside it are kept.
TEST(ConfigVariables, DefinitionScan) {
  struct Case {
    const char* text;
    int fields;
    const char* name;
    const char* units;
    int minimum, maximum;
    const char* command;
  } cases[] = {
      {"N,U,1,2,C%d", 5, "N", "U", 1, 2, "C%d"},
      {"N,U,1,2", 4, "N", "U", 1, 2, "old"},
      {",U,1,2,C", 0, "old", "old", 7, 8, "old"},
      {"N,U,x,2,C", 2, "N", "U", 7, 8, "old"},
      {"N,U, -3,+4,C,with,commas", 5, "N", "U", -3, 4, "C,with,commas"},
      {"N,U,1,2,0123456789012345678901234567890123", 5, "N", "U", 1, 2, "01234567890123456789012345678"},
      {"A very long name that does not fit its field at all,a units text too long,1,2,C", 5,
       "A very long name that does not fit its ", "a units text too lo", 1, 2, "C"},
      {"N,U,99999999999,-99999999999,C", 5, "N", "U", 2147483647, -2147483647 - 1, "C"},
  };
  for (const Case& c : cases) {
    MoveControlVariable v{};
    // Recognisable old contents make it visible which fields the scan left alone.
    std::strcpy(v.name, "old");
    std::strcpy(v.units, "old");
    std::strcpy(v.command, "old");
    v.minimum = 7;
    v.maximum = 8;
    EXPECT_EQ(ScanVariableDefinition(c.text, v), c.fields) << c.text;
    EXPECT_STREQ(v.name, c.name) << c.text;
    EXPECT_STREQ(v.units, c.units) << c.text;
    EXPECT_EQ(v.minimum, c.minimum) << c.text;
    EXPECT_EQ(v.maximum, c.maximum) << c.text;
    EXPECT_STREQ(v.command, c.command) << c.text;
  }
}

// The value is the leading number times the unit's size in centimetres: 2" is 2 * 2.54 = 5.08. A
// zero factor counts as 1, so "0mm" gives 0.1, while a negative one is kept. Without a known unit
// the number can still count, as in "0.5sec", but a bare "10" gives 1.
TEST(ConfigUnits, UnitTexts) {
  struct Case {
    const char* units;
    int code;
    double value;
  } cases[] = {
      {"in/sec", kUnitInch, 2.54},   {"0.1mm", kUnitMillimetre, 0.01}, {"", kUnitNone, 1.0},
      {"mm/min", kUnitMillimetre, 0.1}, {"2\"", kUnitInch, 5.08},     {"cm", kUnitCentimetre, 1.0},
      {"0.5sec", kUnitNone, 0.5},    {"rpm", kUnitNone, 1.0},          {"0mm", kUnitMillimetre, 0.1},
      {"-2cm", kUnitCentimetre, -2}, {"1e-20in", kUnitInch, 2.54},    {"10", kUnitNone, 1.0},
  };
  for (const Case& c : cases) {
    // No case expects 0, so a call that failed to store its result would show.
    double v = 0;
    EXPECT_EQ(ParseUnitScale(c.units, &v), c.code) << c.units;
    EXPECT_NEAR(v, c.value, 1e-12) << c.units;
  }
  double v = 0;
  EXPECT_EQ(ParseUnitScale(nullptr, &v), kUnitNone);
  EXPECT_EQ(v, 1.0);
}

}  // namespace

// Tool and material changes: the speed variables, the pauses for a new tool
// or material, the "~"-linked variables, and when the driver hears of it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frontend/driver_state.h"
#include "tesout/job.h"
#include "frontend/tool_change.h"
#include "frontend/pause.h"
#include "support/job_bench.h"

namespace {

using Lines = std::vector<std::string>;

struct ToolBlock {
  unsigned char bytes[kToolBlockBytes] = {};
  ToolBlock(const char* name, int32_t id, int32_t turret) {
    std::strncpy(reinterpret_cast<char*>(bytes + kToolNameOffset), name, kToolBlockNameBytes - 1);
    std::memcpy(bytes + kToolIdOffset, &id, 4);
    std::memcpy(bytes + kToolTurretOffset, &turret, 4);
  }
};

struct Speeds {
  unsigned char bytes[kSpeedsRecordBytes] = {};
  Speeds(double xy, double z, double w, double dwell) {
    std::memcpy(bytes + kSpeedXYOffset, &xy, 8);
    std::memcpy(bytes + kSpeedZOffset, &z, 8);
    std::memcpy(bytes + kSpeedWOffset, &w, 8);
    std::memcpy(bytes + kSpeedDwellOffset, &dwell, 8);
  }
};

struct Material {
  unsigned char bytes[kMaterialRecordBytes] = {};
  Material(const char* name, int32_t id, double thickness) {
    std::strncpy(reinterpret_cast<char*>(bytes), name, kMaterialNameBytes - 1);
    std::memcpy(bytes + kMaterialIdOffset, &id, 4);
    std::memcpy(bytes + kMaterialThicknessOffset, &thickness, 8);
  }
};

// Six variables: feed (0.1 mm units), dwell (seconds), a command split over
// V3 "~" V4, the turret and the material thickness (0.1 mm units).
BenchDevice Router(const std::string& setup = "") {
  return BenchDevice{
      setup, "",
      "[MoveControl]\nVariables=6\nXYSpeed=1\nDwell=2\nTurret=5\nThickness=6\n"
      "V1=Feed,0.1mm/sec,0,9999,F%d;\nV2=Dwell,sec,0,100,P%d;\nV3=Link,1,0,10,LA%d~\nV4=Tail,1,0,10,LB%d;\n"
      "V5=Turret,1,0,10,T%d;\nV6=Thick,0.1mm,0,9999,TH%d;\n"};
}

JobRecord RouterJob(int pauses) {
  return BenchJob(0, 5, pauses, {{0, 100}, {1, 1}, {2, 3}, {3, 4}, {4, 1}, {5, 0}});
}

void* Bytes(unsigned char* b) { return b; }

TEST(ToolChange, SetsVariablesPausesAndSendsWhatChanged) {
  JobBench bench(Router());
  DEV_Initial(RouterJob(kPauseTool | kPauseMaterial));
  EXPECT_EQ(bench.Take(), "F100;\nP1;\nLA3LB4;\nT1;\nTH0;\n");
  ToolBlock tool("Vee 60", 7, 2);
  Speeds speeds(2.5, 0, 0, 2.7);
  Material material("Acrylic", 3, 0.5);

  EXPECT_EQ(DEV_ChangeTool(Bytes(tool.bytes), Bytes(speeds.bytes), Bytes(material.bytes)), 1);
  EXPECT_EQ(bench.Take(), "F250;\nP2;\nLA3LB4;\nT2;\nTH50;\n");
  EXPECT_EQ(EventsOf(bench.Events(), "box: "),
            (Lines{"Paused | New tool is: Vee 60 | OK -> OK", "Paused | New material is: Acrylic | OK -> OK"}));
  EXPECT_EQ(State().pen_dn_value, 2);
  EXPECT_EQ(State().pen_up_value, 2);

  // The same tool and material again: no pauses; the linked pair still goes.
  DEV_ChangeTool(Bytes(tool.bytes), Bytes(speeds.bytes), Bytes(material.bytes));
  EXPECT_EQ(bench.Take(), "LA3LB4;\n");
  EXPECT_EQ(EventsOf(bench.Events(), "box: "), Lines{});

  // A speed of 0 keeps its variable; a dwell of 0 is a dwell.
  Speeds stopped(0, 0, 0, 0);
  DEV_ChangeTool(nullptr, Bytes(stopped.bytes), nullptr);
  EXPECT_EQ(bench.Take(), "P0;\nLA3LB4;\n");
  EXPECT_EQ(State().pen_dn_value, 0);
}

// Speeds the feed variable (0.1 mm/s, 0 to 9999) cannot carry go out as the
// nearest value of its range with a notice, never as 0 or a wrapped number.
TEST(ToolChange, SpeedsBeyondTheVariablesRangeSaturate) {
  struct Case {
    double speed;  // cm/s
    const char* sent;
    bool notice;
  } cases[] = {
      {2.5, "F250;\n", false},
      {99.99, "F9999;\n", false},
      {100, "F9999;\n", true},
      {1e300, "F9999;\n", true},
      {1e307, "F9999;\n", true},  // the product is infinite
      {0.001, "F1;\n", true},     // would be 0: the machine would stand
      {-5, "", false},             // not above 0: the variable keeps its value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    JobBench bench(Router("FeedOnMoveLine=0\n"));
    DEV_Initial(RouterJob(0));
    bench.Take();
    Speeds speeds(c.speed, 0, 0, 1);
    DEV_ChangeTool(nullptr, Bytes(speeds.bytes), nullptr);
    EXPECT_EQ(bench.Take(), std::string(c.sent) + "LA3LB4;\n");
    Lines boxes = EventsOf(bench.Events(), "box: ");
    if (c.notice) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find("The speed for Feed is outside the device's range (1 to 9999)"), std::string::npos)
          << boxes[0];
    } else {
      EXPECT_EQ(boxes, Lines{});
    }
  }
}

TEST(ToolChange, IdentifierZeroAtTheStartDoesNotPause) {
  JobBench bench(Router());
  DEV_Initial(RouterJob(kPauseTool | kPauseMaterial));
  ToolBlock tool("None", 0, 0);
  Material material("None", 0, 0);
  DEV_ChangeTool(Bytes(tool.bytes), nullptr, Bytes(material.bytes));
  EXPECT_EQ(EventsOf(bench.Events(), "box: "), Lines{});
}

TEST(ToolChange, FeedOnMoveLineKeepsTheSpeedsOffToolChanges) {
  JobBench bench(Router("FeedOnMoveLine=1\n"));
  DEV_Initial(RouterJob(0));
  bench.Take();
  Speeds speeds(2.5, 0, 0, 1);
  DEV_ChangeTool(nullptr, Bytes(speeds.bytes), nullptr);
  EXPECT_EQ(bench.Take(), "LA3LB4;\n");
}

TEST(ToolChange, NeedToolAtStartCallsTheDriverBeforeTheFirstPause) {
  JobBench bench = JobBench::WithRecorder(Router("NeedToolAtStart=1\n"));
  DEV_Initial(RouterJob(kPauseTool));
  bench.Events();
  ToolBlock first("First", 1, 1);
  ToolBlock second("Second", 2, 1);
  EXPECT_EQ(DEV_ChangeTool(Bytes(first.bytes), nullptr, nullptr), 1);
  EXPECT_EQ(DEV_ChangeTool(Bytes(second.bytes), nullptr, nullptr), 5);
  Lines events;
  for (const std::string& e : bench.Events()) {
    if (e.rfind("box: ", 0) == 0 || e.rfind("slot: ChangeTool", 0) == 0) events.push_back(e);
  }
  EXPECT_EQ(events, (Lines{"slot: ChangeTool 100", "box: Paused | New tool is: First | OK -> OK",
                           "box: Paused | New tool is: Second | OK -> OK", "slot: ChangeTool 100"}));
}

}  // namespace

namespace {

// A spindle machine: ToolEnd stops it and ToolInit starts it; "PauseTool"
// and "PauseMaterial" are what the device gets for a pause it is sent.
BenchDevice Spindle(const std::string& setup) {
  return BenchDevice{"ZMoveUpDn=1\n" + setup,
                     "MoveUp=U\nMoveDn=D\nMoveZ=Z%.0lf\nPauseTool=STOP tool\nPauseMaterial=STOP material\n",
                     "[Tool1]\nToolInit=ON\nToolEnd=OFF\n", ""};
}

struct OperatorPauseCase {
  const char* name;
  const char* setup;
  int pauses;  // row 17
  bool tool;   // a new tool, else a new material
  const char* sent;  // bytes of the change, in order
  std::size_t boxes;
};

void PrintTo(const OperatorPauseCase& c, std::ostream* os) { *os << c.name; }

// The tool stops before the operator is asked to change the tool or the
// material, lifted first, and starts again after; a pause that reaches no
// one leaves the spindle running (the change lifts the tool all the same).
const OperatorPauseCase kOperatorPauses[] = {
    {"ToolShown", "", kPauseTool, true, "Z-250\nU\nOFF\nON\n", 1},
    {"ToolShownAndSent", "SendPauses=1\n", kPauseTool, true, "Z-250\nU\nOFF\nSTOP tool\nON\n", 1},
    {"ToolSentOnly", "SendPauses=1\nDisplayPauses=0\n", kPauseTool, true, "Z-250\nU\nOFF\nSTOP tool\nON\n", 0},
    {"ToolPauseOff", "SendPauses=1\n", kPauseMaterial, true, "Z-250\nU\n", 0},
    {"ToolNeitherShownNorSent", "DisplayPauses=0\n", kPauseTool, true, "Z-250\nU\n", 0},
    {"MaterialShownAndSent", "SendPauses=1\n", kPauseMaterial, false, "Z-250\nU\nOFF\nSTOP material\nON\n", 1},
    {"MaterialPauseOff", "SendPauses=1\n", kPauseTool, false, "Z-250\nU\n", 0},
};

class OperatorPause : public ::testing::TestWithParam<OperatorPauseCase> {};

TEST_P(OperatorPause, StopsTheToolAroundThePause) {
  const OperatorPauseCase& c = GetParam();
  JobBench bench(Spindle(c.setup));
  DEV_Initial(BenchJob(0, 5, c.pauses, {{2, 250}}));
  Moves moves{Variant::kLong};
  moves.Up(0, 0);
  moves.Down(100, 0);
  bench.Take();
  bench.Events();
  ToolBlock tool("Vee 60", 7, 2);
  Material material("Acrylic", 3, 0.5);
  if (c.tool) {
    DEV_ChangeTool(Bytes(tool.bytes), nullptr, nullptr);
  } else {
    DEV_ChangeTool(nullptr, nullptr, Bytes(material.bytes));
  }
  std::vector<std::string> events = bench.Events();
  std::string sent;
  for (const std::string& e : EventsOf(events, "sent: ")) sent += e;
  // The bench writes line breaks of sent bytes as "\n" texts.
  std::string expected;
  for (const char* p = c.sent; *p; ++p) expected += *p == '\n' ? std::string("\\n") : std::string(1, *p);
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(EventsOf(events, "box: ").size(), c.boxes);
  // The box comes between the stop and the start.
  if (c.boxes == 1) {
    auto at = [&](const std::string& text) {
      for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i] == text) return i;
      }
      return events.size();
    };
    std::size_t box = 0;
    while (box < events.size() && events[box].rfind("box: ", 0) != 0) ++box;
    EXPECT_LT(at("sent: OFF\\n"), box);
    EXPECT_GT(at("sent: ON\\n"), box);
    EXPECT_LT(at("sent: ON\\n"), events.size());
  }
}

INSTANTIATE_TEST_SUITE_P(ToolChange, OperatorPause, ::testing::ValuesIn(kOperatorPauses),
                         [](const ::testing::TestParamInfo<OperatorPauseCase>& info) { return info.param.name; });

}  // namespace

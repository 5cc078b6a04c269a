// The host's placement of a job on the media: copies side by side or in
// stacks with their gaps and the pause between them, mirror and axis swap,
// and a --device choice that does not change the stored one.
#include <gtest/gtest.h>

#include <string>

#include "apps/tesout/plot_job.h"
#include "platform/ui/scripted_user.h"
#include "support/e2e_process.h"

namespace {

// The cutter of the example base with its cut data replaced; the knife
// column (tool 1) pauses between copies.
std::string CutterBase(const TempDir& dir, const std::string& cut) {
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  const std::string ini = base + "/devices/vinyl_cutter.ini";
  EXPECT_TRUE(ReplaceLineStarting(ini, "cut=", "cut=" + cut));
  EXPECT_TRUE(ReplaceLineStarting(ini, "move2=",
                                  "move2=80,0,0,0,0,0,0,0,0,0,0,0,25,0,0,0,0,1,0,0,0,0,0,0,0,0,25"));
  return base;
}

std::string Plot(const std::string& base, const std::string& design_text, int device = -1) {
  TempDir work;
  const std::string design = work / "d.tsd";
  WriteWholeFile(design, design_text);
  PlotOptions o;
  o.base_dir = base;
  o.design = design;
  o.device = device;
  o.output = work / "out.plt";
  std::string error;
  EXPECT_EQ(RunPlot(o, &error), 0) << error;
  return ReadWholeFile(o.output);
}

// Only the pen-up and pen-down moves of an HPGL stream (a pause lifts the
// pen where it stands: a pen-up move to the same point).
std::string Moves(const std::string& hpgl) {
  std::string moves;
  std::size_t pos = 0;
  while ((pos = hpgl.find('\n', pos)) != std::string::npos) {
    std::size_t start = hpgl.rfind('\n', pos - 1);
    start = start == std::string::npos ? 0 : start + 1;
    std::string line = hpgl.substr(start, pos - start);
    if (line.rfind("PU", 0) == 0 || line.rfind("PD", 0) == 0) moves += line;
    ++pos;
  }
  return moves;
}

TEST(PlotJob, CopiesMirrorSwapAndStacks) {
  struct Case {
    const char* name;
    // tool,pounce,dash,blank,xmove,ymove,copies,xspace,yspace,stack,stacksize,...,swap(13),...mirror(16th stored)
    std::string cut;
    std::string moves;
    int pauses;
  } cases[] = {
      // 1 cm line, two copies 1000 mils apart: the second starts at 1 cm + 2.54 cm.
      {"side by side", "1,0,0,0,0,0,2,1000,0,0,1,369,372,0,0,0,0,0,0,0,10,0,0,0",
       "PD400,0;PU400,0;PU1416,0;PD1816,0;PU;SP0;", 1},
      {"mirrored", "1,0,0,0,0,0,2,1000,0,0,1,369,372,0,0,1,0,0,0,0,10,0,0,0",
       "PU400,0;PD0,0;PU0,0;PU1816,0;PD1416,0;PU;SP0;", 1},
      {"axes swapped", "1,0,0,0,0,0,1,0,0,0,1,369,372,1,0,0,0,0,0,0,10,0,0,0", "PD0,400;PU;SP0;", 0},
      {"stacked in twos", "1,0,0,0,0,0,3,0,500,1,2,369,372,0,0,0,0,0,0,0,10,0,0,0",
       "PD400,0;PU400,0;PU0,508;PD400,508;PU400,508;PU400,0;PD800,0;PU;SP0;", 2},
      {"moved on the media", "1,0,0,0,1000,500,1,0,0,0,1,369,372,0,0,0,0,0,0,0,10,0,0,0",
       "PU1016,508;PD1416,508;PU;SP0;", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string base = CutterBase(dir, c.cut);
    ui::script::ClearLog();
    EXPECT_EQ(Moves(Plot(base, "move 0 0\nline 1 0\n")), c.moves);
    int pauses = 0;
    for (const std::string& line : ui::script::BoxLog()) {
      if (line.find("Paused | Starting copy #" + std::to_string(pauses + 2)) != std::string::npos) ++pauses;
    }
    EXPECT_EQ(pauses, c.pauses);
  }
}

TEST(PlotJob, ADesignNeedingTooManyTilesIsRefused) {
  TempDir work;
  const std::string design = work / "d.tsd";
  // 168 columns of the cutter's 61 cm media by 7 rows of its 15 m length.
  WriteWholeFile(design, "move 0 0\nline 9999 9999\n");
  PlotOptions o;
  o.base_dir = ExampleBase();
  o.design = design;
  o.output = work / "out.plt";
  std::string error;
  EXPECT_EQ(RunPlot(o, &error), 1);
  EXPECT_NE(error.find("tiles on this device's media; at most 1000 are cut"), std::string::npos) << error;
  EXPECT_FALSE(FileExists(o.output));
  EXPECT_FALSE(FileExists(o.output + ".part"));
  EXPECT_EQ(TemporaryOutputs(work.path()), std::vector<std::string>{});
}

TEST(PlotJob, DeviceOptionLeavesTheStoredChoice) {
  TempDir dir;
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  const std::string before = ReadWholeFile(base + "/tesmira5.ini");
  std::string out = Plot(base, "move 0 0\nline 1 0\n", 1);
  EXPECT_NE(out.find("G1 X0.394 Y0.000"), std::string::npos) << out;
  EXPECT_EQ(ReadWholeFile(base + "/tesmira5.ini"), before);
}

}  // namespace

// The host's placement of a job on the media: copies side by side or in
// stacks with their gaps and the pause between them, mirror and axis swap,
// and a --device choice that does not change the stored one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "pipeline/plot_job.h"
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
                                  "move2=80,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0"));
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

// The example base with one line of a device ini replaced (or nothing
// replaced when prefix is empty).
std::string BaseWith(const TempDir& dir, const char* ini, const std::string& prefix, const std::string& line) {
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  if (!prefix.empty()) {
    EXPECT_TRUE(ReplaceLineStarting(base + "/devices/" + ini, prefix, line));
  }
  return base;
}

// What cannot be cut is refused before anything is sent, naming the
// design's line where there is one.
TEST(PlotJob, DesignsTheDeviceCannotCutAreRefusedBeforeSending) {
  struct Case {
    const char* name;
    int device;
    const char* ini;       // device ini whose line is replaced
    std::string prefix, line;
    std::string design;
    std::string error;     // "" : the job runs
  } cases[] = {
      {"3-D lines on the router", 1, "gcode_router.ini", "", "",
       "units mm\nmove 0 0\nline3d 10 10 1\nline 20 0\n", "d.tsd:3: the device cannot cut 3-D lines"},
      {"3-D lines on the engraver", 2, "engraver3d.ini", "", "", "units mm\nmove 0 0\nline3d 10 10 1\n", ""},
      {"pen 9 on the six-pen plotter", 3, "pen_plotter.ini", "", "", "move 0 0\npen 2\npen 9\nline 1 1\n",
       "d.tsd:3: pen 9: the device has pens 0 to 6"},
      {"a negative pen", 3, "pen_plotter.ini", "", "", "pen -1\nline 1 1\n", "d.tsd:1: pen -1"},
      {"pen 6 on the six-pen plotter", 3, "pen_plotter.ini", "", "", "pen 6\nline 1 1\n", ""},
      {"overlaps as large as the page", 3, "pen_plotter.ini", "cut=", "cut=0,0,0,0,0,0,1,0,0,0,1,369,372,0,0,0,0,0,0,0,10,0,0,0\ntile=0,0,0,0,11700,0,0,0",
       "line 100 10\n", "the tile overlaps ([setup] \"tile\") are not smaller than the device's page"},
      {"copies beyond 100 m", 3, "pen_plotter.ini", "cut=", "cut=0,0,0,0,0,0,2000,0,0,0,1,369,372,0,0,0,0,0,0,0,10,0,0,0",
       "move 0 0\nline 24 12\n", "the copies of the job reach beyond 100 m"},
      {"more tiles than the job may have", 3, "pen_plotter.ini", "cut=",
       "cut=0,0,0,0,0,0,1000,0,0,0,1,369,372,0,0,0,0,0,0,0,10,0,0,0", "move 0 0\nline 126 9\n",
       "tiles on this device's media; at most 1000 are cut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string base = BaseWith(dir, c.ini, c.prefix, c.line);
    const std::string design = dir / "d.tsd";
    WriteWholeFile(design, c.design);
    PlotOptions o;
    o.base_dir = base;
    o.design = design;
    o.device = c.device;
    o.output = dir / "out";
    std::string error;
    int status = RunPlot(o, &error);
    if (c.error.empty()) {
      EXPECT_EQ(status, 0) << error;
      continue;
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_FALSE(FileExists(o.output));
    EXPECT_FALSE(FileExists(o.output + ".part"));
  }
}

// A resolution that would take positions beyond 32 bits is refused when the
// device loads, naming the key and its value; nothing is sent. (Positions
// that still leave 32 bits stop the job in the movement path: see the
// front end's move table.)
TEST(PlotJob, ResolutionBeyondRangeIsRefusedAtLoad) {
  for (const char* design : {"move 0 0\nline 1 0\narc 2 1 1 1 ccw\nline 0 5\n", "move 0 0\nline 30 0\n"}) {
    SCOPED_TRACE(design);
    TempDir dir;
    const std::string base = BaseWith(dir, "pen_plotter.ini", "page=", "page=16500,11700,2147483647");
    WriteWholeFile(dir / "d.tsd", design);
    PlotOptions o;
    o.base_dir = base;
    o.design = dir / "d.tsd";
    o.device = 3;
    o.output = dir / "out";
    ui::script::ClearLog();
    std::string error;
    EXPECT_EQ(RunPlot(o, &error), 1);
    EXPECT_NE(error.find("could not be loaded"), std::string::npos) << error;
    int refusals = 0;
    for (const std::string& line : ui::script::BoxLog()) {
      if (line.find("page=16500,11700,2147483647 refused") != std::string::npos) ++refusals;
    }
    EXPECT_EQ(refusals, 1);
    EXPECT_FALSE(FileExists(o.output));
  }
}

// Each run of 3-D lines counts its Z from the surface, and the 2-D lines
// after a run are cut at the design's depth again (engraver: Z in inches,
// downwards negative). A run after a travel goes down at its first point
// (to the surface there) before it cuts on: the travel left the tool lifted.
TEST(PlotJob, ThreeDRunsKeepTheirDepths) {
  const std::string out = Plot(ExampleBase(),
                               "units mm\ndepth 1\nmove 0 0\nline3d 10 10 1\nline3d 20 10 2\nline 30 10\n"
                               "move 0 0\nline3d 10 10 1\nline3d 20 20 3\nline 40 10\n",
                               2);
  const char* const runs[] = {
      "MODE 3D;|Z 0.200 0.010;|M 0.000 0.000;|L 0.000 0.000;|L3 0.000 0.000 -0.000;|L3 0.394 0.394 -0.039;|"
      "L3 0.787 0.394 -0.079;|",
      "MODE 2D;|Z -0.039;|L 1.181 0.394;|",
      "MODE 3D;|Z 0.200 0.010;|M 0.000 0.000;|L 0.000 0.000;|L3 0.000 0.000 -0.000;|L3 0.394 0.394 -0.039;|"
      "L3 0.787 0.787 -0.118;|",
      "MODE 2D;|Z -0.039;|L 1.575 0.394;|",
  };
  std::size_t at = 0;
  for (std::string lines : runs) {
    std::size_t bar;
    while ((bar = lines.find('|')) != std::string::npos) lines.replace(bar, 1, "\r\n");  // the engraver's Term
    at = out.find(lines, at);
    ASSERT_NE(at, std::string::npos) << lines << "\n" << out;
  }
}

// Every X, Y pair of the pen plotter's PA commands.
std::vector<std::pair<long, long>> PlotterPoints(const std::string& hpgl) {
  std::vector<std::pair<long, long>> points;
  for (std::size_t at = hpgl.find("PA"); at != std::string::npos; at = hpgl.find("PA", at + 2)) {
    long x = 0, y = 0;
    if (std::sscanf(hpgl.c_str() + at + 2, "%ld,%ld", &x, &y) == 2) points.emplace_back(x, y);
  }
  return points;
}

// Copies go side by side as far as the page holds, then in rows; a job
// larger than the page is cut tile by tile, every tile on the page, with
// the operator's pause between tiles (the plotter cannot advance its media).
TEST(PlotJob, CopiesAndTilesStayOnThePage) {
  struct Case {
    const char* name;
    int copies;
    std::string design;
    int pauses;  // between tiles
  } cases[] = {
      {"two copies side by side", 2, "move 0 0\nline 20 10\n", 0},
      {"ten copies in rows of two", 10, "move 0 0\nline 20 10\n", 1},
      {"a banner in tiles", 1, "move 0 0\nline 150 40\n", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string base =
        BaseWith(dir, "pen_plotter.ini", "cut=",
                 "cut=0,0,0,0,0,0," + std::to_string(c.copies) + ",0,0,0,1,369,372,0,0,0,0,0,0,0,10,0,0,0");
    ui::script::ClearLog();
    const std::string out = Plot(base, c.design, 3);
    std::vector<std::pair<long, long>> points = PlotterPoints(out);
    ASSERT_FALSE(points.empty());
    for (const auto& [x, y] : points) {
      EXPECT_TRUE(x >= 0 && x <= 16764 && y >= 0 && y <= 11887) << x << "," << y;
    }
    int pauses = 0, notices = 0;
    for (const std::string& line : ui::script::BoxLog()) {
      if (line.find("Paused | Starting page #") != std::string::npos) ++pauses;
      if (line.find("Using Default Tile Data") != std::string::npos) ++notices;
    }
    EXPECT_EQ(pauses, c.pauses);
    EXPECT_EQ(notices, 0);  // the example device has its tile settings
  }
}

// The notice of missing tile settings comes only with tiles, once.
TEST(PlotJob, MissingTileSettingsAreNoticedOnceAndOnlyForTiles) {
  for (const char* design : {"move 0 0\nline 20 10\n", "move 0 0\nline 150 40\n"}) {
    SCOPED_TRACE(design);
    TempDir dir;
    const std::string base = BaseWith(dir, "pen_plotter.ini", "tile=", "");
    ui::script::ClearLog();
    ASSERT_FALSE(Plot(base, design, 3).empty());
    int notices = 0;
    for (const std::string& line : ui::script::BoxLog()) {
      if (line.find("Using Default Tile Data") != std::string::npos) ++notices;
    }
    EXPECT_EQ(notices, std::string(design).find("150") != std::string::npos ? 1 : 0);
  }
}

// The tile pause names the tile that starts, on a device that advances its
// media (the cutter, when its tile settings ask for the pause) and on one
// that does not (the pen plotter, whose pen data pause between tiles).
TEST(PlotJob, TilePausesNameTheTile) {
  struct Case {
    const char* ini;
    int device;
    std::string prefix, line;
    std::vector<std::string> boxes;
  } cases[] = {
      {"vinyl_cutter.ini", 0, "tile=", "tile=0,0,0,1,500,500,0,0",
       {"Vertical tile #1\\nHorizontal tile #2\\n\\nWidth: 609.600 mm\\nHeight: 15240.000 mm",
        "Vertical tile #1\\nHorizontal tile #3\\n\\nWidth: 609.600 mm\\nHeight: 15240.000 mm"}},
      {"pen_plotter.ini", 3, "move1=", "move1=0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,8,0,0,0,0,0,0,0,0,0",
       {"Vertical tile #1\\nHorizontal tile #2\\n\\nWidth: 419.100 mm\\nHeight: 297.180 mm",
        "Vertical tile #1\\nHorizontal tile #3\\n\\nWidth: 419.100 mm\\nHeight: 297.180 mm",
        "Vertical tile #1\\nHorizontal tile #4\\n\\nWidth: 419.100 mm\\nHeight: 297.180 mm",
        "Vertical tile #2\\nHorizontal tile #1\\n\\nWidth: 419.100 mm\\nHeight: 297.180 mm",
        "Vertical tile #2\\nHorizontal tile #2\\n\\nWidth: 419.100 mm\\nHeight: 297.180 mm",
        "Vertical tile #2\\nHorizontal tile #3\\n\\nWidth: 419.100 mm\\nHeight: 297.180 mm",
        "Vertical tile #2\\nHorizontal tile #4\\n\\nWidth: 419.100 mm\\nHeight: 297.180 mm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    TempDir dir;
    const std::string base = BaseWith(dir, c.ini, c.prefix, c.line);
    // The cutter pauses with its knife column (tool 1) as its cut data say.
    if (c.device == 0) {
      EXPECT_TRUE(ReplaceLineStarting(base + "/devices/" + c.ini, "move2=",
                                      "move2=80,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,8,0,0,0,0,0,0,0,0,0"));
    }
    ui::script::ClearLog();
    Plot(base, ReadWholeFile(SourcePath("examples/base/designs/banner.tsd")), c.device);
    std::vector<std::string> boxes;
    for (const std::string& line : ui::script::BoxLog()) {
      std::size_t at = line.find("Paused | ");
      if (at != std::string::npos) boxes.push_back(line.substr(at + 9, line.find(" | OK") - at - 9));
    }
    EXPECT_EQ(boxes, c.boxes);
  }
}

TEST(PlotJob, DeviceOptionLeavesTheStoredChoice) {
  TempDir dir;
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  const std::string before = ReadWholeFile(base + "/tesmira5.ini");
  std::string out = Plot(base, "move 0 0\nline 1 0\n", 1);
  EXPECT_NE(out.find("G1 X0.3937 Y0.0000 F60"), std::string::npos) << out;
  EXPECT_EQ(ReadWholeFile(base + "/tesmira5.ini"), before);
}

}  // namespace

// A tool of the router's tool library cuts each contour in passes: the G-code
// of the example router, read back by LinuxCNC's interpreter rs274, cuts
// every contour whole at each pass's depth, the last at the design's depth,
// and travels back to the contour's start above the material in between;
// copies, tiles and the 3-D engraver's lines cut their passes too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "pipeline/design_bounds.h"
#include "pipeline/design_player.h"
#include "pipeline/design_reader.h"
#include "pipeline/plot_job.h"
#include "host/substitute/substitute_host.h"
#include "support/e2e_process.h"
#include "support/engraver_reader.h"
#include "support/example_plot.h"
#include "support/rs274_canon.h"
#include "transport/abort_flag.h"

namespace {

using Texts = std::vector<std::string>;

const char* const kMissing = "rs274 is not installed: scripts/deps.sh installs it (Debian package linuxcnc-uspace)";

std::string Inches(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", std::fabs(v) < 5e-5 ? 0.0 : v);
  return text;
}

std::string Point(double x, double y) { return Inches(x) + "," + Inches(y); }

// One text per pass of the machine: its depth and the path it cuts there,
// "Z-0.1250 0.0000,0.0000 > 0.7874,0.0000 > ...". A pass is a run of cuts
// at one depth below the surface; a lift or a travel ends it.
Texts MachinePasses(const std::vector<MachineMove>& moves) {
  Texts passes;
  bool open = false;
  for (const MachineMove& m : moves) {
    bool cut = (m.kind == MachineMove::kFeed || m.kind == MachineMove::kArc) && m.to.z < 0 &&
               std::fabs(m.from.z - m.to.z) < 1e-6 && (m.from.x != m.to.x || m.from.y != m.to.y);
    if (!cut) {
      open = false;
      continue;
    }
    if (!open) passes.push_back("Z" + Inches(m.to.z) + " " + Point(m.from.x, m.from.y));
    passes.back() += (m.kind == MachineMove::kArc ? " ~ " : " > ") + Point(m.to.x, m.to.y);
    open = true;
  }
  return passes;
}

// Every travel above the material.
Texts TravelsInTheMaterial(const std::vector<MachineMove>& moves) {
  Texts faults;
  for (const MachineMove& m : moves) {
    if (m.kind == MachineMove::kTraverse && (m.from.z <= 0 || m.to.z <= 0)) faults.push_back(m.source);
  }
  return faults;
}

// A contour of the design as the machine cuts it once at depth z (inches):
// its points in millimetres, an arc's end marked.
struct Contour {
  std::vector<std::string> points;  // "x y" or "~x y" for an arc's end, mm
};

std::string PassText(const Contour& contour, double z) {
  std::string text = "Z" + Inches(-z);
  for (std::size_t i = 0; i < contour.points.size(); ++i) {
    const std::string& p = contour.points[i];
    bool arc = p[0] == '~';
    double x = 0, y = 0;
    std::sscanf(p.c_str() + (arc ? 1 : 0), "%lf %lf", &x, &y);
    text += (i == 0 ? " " : arc ? " ~ " : " > ") + Point(x / 25.4, y / 25.4);
  }
  return text;
}

// A closed rectangle with a rounded corner, then an open zig-zag of `zigs` lines.
std::string Design(const std::string& tool, const std::string& depth_mm, int zigs, std::vector<Contour>* contours) {
  std::string design = "units mm\n" + tool + "\ndepth " + depth_mm +
                       "\nmove 0 0\nline 30 0\narc 40 10 30 10 ccw\nline 40 20\nline 0 20\nline 0 0\n";
  contours->assign(2, Contour{});
  (*contours)[0].points = {"0 0", "30 0", "~40 10", "40 20", "0 20", "0 0"};
  design += "move 0 30\n";
  (*contours)[1].points.push_back("0 30");
  for (int i = 1; i <= zigs; ++i) {
    std::string p = std::to_string(2 * i) + " " + (i % 2 != 0 ? "35" : "30");
    design += "line " + p + "\n";
    (*contours)[1].points.push_back(p);
  }
  return design;
}

// Plots the design on the example router with that many contour commands
// kept in memory; the program it wrote, run through rs274.
Rs274Run PlotOnRouter(const TempDir& dir, const std::string& design, std::size_t memory_steps) {
  WriteWholeFile(dir / "d.tsd", design);
  PlotOptions o;
  o.base_dir = ExampleBase();
  o.device = 1;
  o.design = dir / "d.tsd";
  o.output = dir / "out.nc";
  SetContourMemorySteps(memory_steps);
  std::string error;
  EXPECT_EQ(RunPlot(o, &error), 0) << error;
  SetContourMemorySteps(65536);
  return RunRs274(Rs274Path(), o.output, dir.path());
}

TEST(ContourPasses, EachContourIsCutWholeAtEveryPassDepth) {
  const struct {
    const char* name;
    const char* tool;
    const char* depth_mm;
    std::vector<double> pass_mm;  // the depth of each pass
    std::size_t memory_steps;     // contour commands held in memory
  } cases[] = {
      // The V-bit's depth per pass is half its cutting height, 3.175 mm.
      {"an exact multiple of the depth per pass", "tool lib 2", "6.35", {3.175, 6.35}, 65536},
      {"the last pass cuts what is left", "tool lib 2", "8", {3.175, 6.35, 8}, 65536},
      {"no deeper than one pass", "tool lib 2", "3", {3}, 65536},
      // The ball nose's is its cutting height less its second height, 11.1125 mm.
      {"another tool of the library", "tool lib 3", "15", {11.1125, 15}, 65536},
      {"contours longer than the memory bound", "tool lib 2", "8", {3.175, 6.35, 8}, 3},
      {"a tool of the design's own cuts once", "tool \"V bit\" 2 2 0 0 0 0", "8", {8}, 65536},
  };
  ASSERT_FALSE(Rs274Path().empty()) << kMissing;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::vector<Contour> contours;
    const std::string design = Design(c.tool, c.depth_mm, 12, &contours);
    Rs274Run run = PlotOnRouter(dir, design, c.memory_steps);
    ASSERT_EQ(run.process.status, 0) << run.process.err;
    EXPECT_EQ(run.errors, Texts{});
    Texts expected;
    for (const Contour& contour : contours) {
      for (double mm : c.pass_mm) expected.push_back(PassText(contour, mm / 25.4));
    }
    EXPECT_EQ(MachinePasses(run.moves), expected);
    EXPECT_EQ(TravelsInTheMaterial(run.moves), Texts{});
  }
}

TEST(ContourPasses, EveryCopyIsCutInPasses) {
  TempDir dir;
  // Two copies side by side, 1 inch apart.
  std::string output = PlotExampleJob(dir, {1, "gcode_router.ini", "cut=", "cut=0,0,0,0,0,0,2,1000,0,0,1,369,372,0,0,0,0,0,0,0,10,0,0,0",
                                            "units mm\ntool lib 2\ndepth 8\nmove 0 0\nline 10 0\nline 10 10\n"});
  ASSERT_FALSE(output.empty());
  ASSERT_FALSE(Rs274Path().empty()) << kMissing;
  Rs274Run run = RunRs274(Rs274Path(), output, dir.path());
  ASSERT_EQ(run.process.status, 0) << run.process.err;
  Texts expected;
  for (double x0 : {0.0, 10 / 25.4 + 1}) {
    for (double z : {-0.125, -0.25, -0.315}) {
      expected.push_back("Z" + Inches(z) + " " + Point(x0, 0) + " > " + Point(x0 + 10 / 25.4, 0) + " > " +
                         Point(x0 + 10 / 25.4, 10 / 25.4));
    }
  }
  EXPECT_EQ(MachinePasses(run.moves), expected);
  EXPECT_EQ(TravelsInTheMaterial(run.moves), Texts{});
}

// A media only half an inch long: the 20 mm rectangle goes out in two tiles,
// each cutting its part of the contour in every pass.
TEST(ContourPasses, EveryTileIsCutInPasses) {
  TempDir dir;
  std::string output = PlotExampleJob(dir, {1, "gcode_router.ini", "page=", "page=500,20000,10000",
                                            "units mm\ntool lib 2\ndepth 8\nmove 0 0\nline 20 0\nline 20 5\nline 0 5\nline 0 0\n"});
  ASSERT_FALSE(output.empty());
  ASSERT_FALSE(Rs274Path().empty()) << kMissing;
  Rs274Run run = RunRs274(Rs274Path(), output, dir.path());
  ASSERT_EQ(run.process.status, 0) << run.process.err;
  const std::string top = Point(0.5, 5 / 25.4), right = Point(20 / 25.4 - 0.5, 0);
  Texts expected;
  for (const char* z : {"-0.1250", "-0.2500", "-0.3150"}) {
    // The first tile: the bottom edge to the tile's end, the top edge back.
    expected.push_back(std::string("Z") + z + " 0.0000,0.0000 > 0.5000,0.0000");
    expected.push_back(std::string("Z") + z + " " + top + " > 0.0000," + Inches(5 / 25.4) + " > 0.0000,0.0000");
  }
  for (const char* z : {"-0.1250", "-0.2500", "-0.3150"}) {
    // The second, from its own origin: the rest of the rectangle.
    expected.push_back(std::string("Z") + z + " 0.0000,0.0000 > " + right + " > " + Point(20 / 25.4 - 0.5, 5 / 25.4) +
                       " > 0.0000," + Inches(5 / 25.4));
  }
  EXPECT_EQ(MachinePasses(run.moves), expected);
  EXPECT_EQ(TravelsInTheMaterial(run.moves), Texts{});
}

// On the 3-D engraver a pass before the last holds each 3-D line to its
// depth; the last cuts them at their own Z. The 2-D line after them in the
// same contour goes at the pass's depth.
TEST(ContourPasses, ThreeDLinesGoNoDeeperThanTheirPass) {
  TempDir dir;
  WriteWholeFile(dir / "d.tsd", "units mm\ntool lib 2\ndepth 8\nmove 0 0\nline3d 10 0 4\nline3d 10 10 8\nline 0 10\n");
  PlotOptions o;
  o.base_dir = ExampleBase();
  o.device = 2;
  o.design = dir / "d.tsd";
  o.output = dir / "out.eng";
  std::string error;
  ASSERT_EQ(RunPlot(o, &error), 0) << error;
  std::vector<MachineMove> moves;
  ASSERT_TRUE(ReadEngraverCommands(ReadWholeFile(o.output), &moves, &error)) << error;
  Texts cuts;
  for (const MachineMove& m : moves) {
    if (m.kind != MachineMove::kFeed || (m.from.x == m.to.x && m.from.y == m.to.y)) continue;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f,%.3f,%.3f", m.to.x, m.to.y, m.to.z);
    cuts.push_back(text);
  }
  EXPECT_EQ(cuts, (Texts{"0.394,0.000,-0.125", "0.394,0.394,-0.125", "0.000,0.394,-0.125",    // 3.175 mm
                         "0.394,0.000,-0.157", "0.394,0.394,-0.250", "0.000,0.394,-0.250",    // 6.35 mm
                         "0.394,0.000,-0.157", "0.394,0.394,-0.315", "0.000,0.394,-0.315"}));  // 8 mm
  EXPECT_EQ(TravelsInTheMaterial(moves), Texts{});
}

// The abort flag stops the passes between two commands: a contour of 3000
// lines cut in four passes replays 9000 commands, and an abort set at the
// 4096th progress report after the design was read (in a later pass's
// replay) ends the play there.
TEST(ContourPasses, AnAbortStopsTheLaterPasses) {
  TempDir dir;
  std::string design = "units mm\ntool lib 2\ndepth 12\nmove 0 0\n";
  for (int i = 1; i <= 3000; ++i) design += "line " + std::to_string(i % 2 == 0 ? 0 : 10) + " " + std::to_string(i * 0.01) + "\n";
  WriteWholeFile(dir / "d.tsd", design);
  ASSERT_NE(TesHostOpen(ExampleBase().c_str()), 0);
  SetLibraryToolResolver(ResolveLibraryTool);
  DesignBounds bounds;
  std::string error;
  ASSERT_TRUE(ScanDesign(dir / "d.tsd", &bounds, &error)) << error;
  static int reports;
  reports = 0;
  PlayStats stats;
  SetAbort(0);
  bool played = PlayDesign(dir / "d.tsd", bounds, Placement{}, &stats, &error, [](long commands) {
    if (commands == 3003 && ++reports == 4096) SetAbort(1);
  });
  SetAbort(0);
  SetLibraryToolResolver(nullptr);
  TesHostClose();
  EXPECT_TRUE(played) << error;
  EXPECT_TRUE(stats.aborted);
  EXPECT_EQ(reports, 4096);  // none after the abort
  EXPECT_EQ(stats.commands, 3003);  // the design was read to its end before the later passes
}

}  // namespace

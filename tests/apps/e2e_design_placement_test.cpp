// Where tesout puts a design on the device, run as a separate process and
// read back with the independent readers: every point the tool goes to,
// travel included, lies on the page; circles reach arc-capable devices as
// arcs; a 3-D groove after a travel starts in the material.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "support/e2e_process.h"
#include "support/engraver_reader.h"
#include "support/machine_check.h"
#include "support/rs274_canon.h"

namespace {

struct PlacedDesign {
  const char* name;
  const char* bytes;
};

// Contours that start after a move away from the rest, and travels after
// the last cut: back to the origin, to a parking point off the drawing.
const PlacedDesign kDesigns[] = {
    {"late_start.tsd", "units in\nmove 5 5\nline 6 5\nmove 0 0\nline 1 0\n"},
    {"parks_after.tsd", "units in\nmove 1 1\nline 2 1\nline 2 2\nmove -3 -3\n"},
    {"origin_at_end.plt", "IN;SP1;PU1000,1000;PD2000,1000,2000,2000,1000,2000,1000,1000;PU;PA0,0;SP0;"},
    {"arc_then_home.tsd", "units cm\nmove 4 2\narc 2 4 2 2 ccw\nmove 0 0\n"},
};

// Every coordinate pair an HPGL stream addresses (PU, PD, PA with points).
std::vector<std::pair<long, long>> HpglPoints(const std::string& bytes) {
  std::vector<std::pair<long, long>> points;
  static const std::regex instruction("(PU|PD|PA)([-0-9,]+)");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), instruction); it != std::sregex_iterator(); ++it) {
    std::string list = (*it)[2];
    static const std::regex pair("(-?[0-9]+),(-?[0-9]+)");
    for (auto p = std::sregex_iterator(list.begin(), list.end(), pair); p != std::sregex_iterator(); ++p) {
      points.emplace_back(std::stol((*p)[1]), std::stol((*p)[2]));
    }
  }
  return points;
}

TEST(DesignPlacement, NoCommandAddressesAPointOffThePage) {
  TempDir dir;
  for (const PlacedDesign& d : kDesigns) {
    WriteWholeFile(dir / d.name, d.bytes);
    // The cutter and the plotter: HPGL, the page from 0 along both axes.
    for (int device : {0, 3}) {
      SCOPED_TRACE(std::string(d.name) + " on device " + std::to_string(device));
      ProcessResult r = RunTesout({"plot", "--base", ExampleBase(), "--device", std::to_string(device), "--output",
                                   dir / "out", dir / d.name});
      ASSERT_EQ(r.status, 0) << r.err;
      std::vector<std::pair<long, long>> points = HpglPoints(ReadWholeFile(dir / "out"));
      ASSERT_FALSE(points.empty());
      for (auto [x, y] : points) {
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 0);
      }
    }
    // The router, read by rs274: no motion below the page's origin.
    const std::string rs274 = Rs274Path();
    if (rs274.empty()) continue;
    SCOPED_TRACE(std::string(d.name) + " on the router");
    ProcessResult r =
        RunTesout({"plot", "--base", ExampleBase(), "--device", "1", "--output", dir / "out.nc", dir / d.name});
    ASSERT_EQ(r.status, 0) << r.err;
    Rs274Run run = RunRs274(rs274, dir / "out.nc", dir.path());
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    for (const MachineMove& m : run.moves) {
      EXPECT_GE(m.to.x, -1e-4) << m.source;
      EXPECT_GE(m.to.y, -1e-4) << m.source;
    }
  }
}

// The contour that starts after a move keeps its shape: the cut from the
// origin is where it belongs, the other's start at 5 in further along.
TEST(DesignPlacement, ExtentHoldsTheFirstPointOfEachContour) {
  const std::string rs274 = Rs274Path();
  if (rs274.empty()) GTEST_SKIP() << "rs274 is not installed (scripts/deps.sh installs linuxcnc-uspace)";
  TempDir dir;
  WriteWholeFile(dir / "d.tsd", kDesigns[0].bytes);
  ProcessResult r = RunTesout({"plot", "--base", ExampleBase(), "--device", "1", "--output", dir / "out.nc", dir / "d.tsd"});
  ASSERT_EQ(r.status, 0) << r.err;
  Rs274Run run = RunRs274(rs274, dir / "out.nc", dir.path());
  std::vector<std::pair<double, double>> cuts;  // x from, x to of the cuts along X
  for (const MachineMove& m : run.moves) {
    if (m.kind == MachineMove::kFeed && std::fabs(m.to.x - m.from.x) > 0.5) cuts.emplace_back(m.from.x, m.to.x);
  }
  ASSERT_EQ(cuts.size(), 2u);
  EXPECT_NEAR(cuts[0].first - cuts[1].first, 5.0, 1e-3);
  EXPECT_NEAR(cuts[0].second - cuts[0].first, 1.0, 1e-3);
  EXPECT_NEAR(cuts[1].second - cuts[1].first, 1.0, 1e-3);
}

// A whole circle is two arcs on the router, from the text format, DXF and
// HPGL as from SVG; rs274 reads them and they are the design's cuts.
TEST(DesignPlacement, CirclesReachTheRouterAsArcs) {
  const std::string rs274 = Rs274Path();
  if (rs274.empty()) GTEST_SKIP() << "rs274 is not installed (scripts/deps.sh installs linuxcnc-uspace)";
  TempDir dir;
  const PlacedDesign designs[] = {
      {"circle.tsd", "units cm\nmove 3 1\narc 3 1 2 1 ccw\n"},
      {"circle.dxf", "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n20\n20\n10\n40\n10\n0\nENDSEC\n0\nEOF\n"},
      {"circle.plt", "IN;SP1;PU800,800;CI400;PU;"},
      {"circle.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='20mm' height='20mm' viewBox='0 0 20 20'>"
                     "<circle cx='10' cy='10' r='10' fill='none' stroke='black'/></svg>"},
  };
  for (const PlacedDesign& d : designs) {
    SCOPED_TRACE(d.name);
    WriteWholeFile(dir / d.name, d.bytes);
    ProcessResult r =
        RunTesout({"plot", "--base", ExampleBase(), "--device", "1", "--output", dir / "out.nc", dir / d.name});
    ASSERT_EQ(r.status, 0) << r.err;
    Rs274Run run = RunRs274(rs274, dir / "out.nc", dir.path());
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    std::vector<MachineMove> arcs;
    int feeds = 0;
    for (const MachineMove& m : run.moves) {
      if (m.kind == MachineMove::kArc) arcs.push_back(m);
      if (m.kind == MachineMove::kFeed && std::hypot(m.to.x - m.from.x, m.to.y - m.from.y) > 1e-4) ++feeds;
    }
    EXPECT_EQ(feeds, 0);
    ASSERT_EQ(arcs.size(), 2u);
    // Two halves of one circle: around one centre, the second back to where the first began.
    const MachineMove &a = arcs[0], &b = arcs[1];
    double radius = std::hypot(a.from.x - a.cx, a.from.y - a.cy);
    EXPECT_GT(radius, 0.3);
    EXPECT_NEAR(std::hypot(a.to.x - a.cx, a.to.y - a.cy), radius, 1e-4);
    EXPECT_NEAR(std::hypot(a.to.x - a.from.x, a.to.y - a.from.y), 2 * radius, 1e-3);
    EXPECT_NEAR(b.cx, a.cx, 1e-4);
    EXPECT_NEAR(b.cy, a.cy, 1e-4);
    EXPECT_NEAR(b.to.x, a.from.x, 1e-4);
    EXPECT_NEAR(b.to.y, a.from.y, 1e-4);
    EXPECT_EQ(a.clockwise, b.clockwise);
  }
}

// A DXF has no depths: --layer-depth gives its layers theirs on the router,
// and rs274 sees each layer's cuts at its own depth.
TEST(DesignPlacement, LayerDepthsOfADxfOnTheRouter) {
  const std::string rs274 = Rs274Path();
  if (rs274.empty()) GTEST_SKIP() << "rs274 is not installed (scripts/deps.sh installs linuxcnc-uspace)";
  TempDir dir;
  ProcessResult r = RunTesout({"plot", "--base", ExampleBase(), "--device", "1", "--layer-depth", "engrave=1.5,outline=6",
                               "--output", dir / "out.nc", SourcePath("examples/base/designs/plaque.dxf")});
  ASSERT_EQ(r.status, 0) << r.err;
  Rs274Run run = RunRs274(rs274, dir / "out.nc", dir.path());
  EXPECT_TRUE(run.errors.empty()) << run.errors.front();
  std::vector<double> depths;  // inches below the surface, of the cuts along XY
  for (const MachineMove& m : run.moves) {
    bool cut = m.kind == MachineMove::kArc ||
               (m.kind == MachineMove::kFeed && std::hypot(m.to.x - m.from.x, m.to.y - m.from.y) > 1e-4);
    if (!cut) continue;
    EXPECT_TRUE(std::fabs(m.to.z + 0.15 / 2.54) < 2e-4 || std::fabs(m.to.z + 0.6 / 2.54) < 2e-4) << m.source;
    depths.push_back(m.to.z);
  }
  ASSERT_FALSE(depths.empty());
  EXPECT_NE(*std::min_element(depths.begin(), depths.end()), *std::max_element(depths.begin(), depths.end()));
  for (const char* bad : {"engrave", "engrave=", "=2", "outline=-1", "outline=2000", "a=1,,b=2"}) {
    ProcessResult refused = RunTesout({"plot", "--base", ExampleBase(), "--device", "1", "--layer-depth", bad,
                                       "--output", dir / "bad.nc", SourcePath("examples/base/designs/plaque.dxf")});
    EXPECT_EQ(refused.status, 2) << bad;
  }
}

// The engraver lifts the tool for travel: a 3-D groove after a move goes
// down at its first point and runs in the material from there.
TEST(DesignPlacement, EngraverGrooveAfterATravelStartsInTheMaterial) {
  TempDir dir;
  WriteWholeFile(dir / "groove.tsd", "units mm\nmove 0 0\nline3d 40 0 1\nmove 0 10\nline3d 40 10 0.5\nline3d 40 20 0.5\n");
  ProcessResult r =
      RunTesout({"plot", "--base", ExampleBase(), "--device", "2", "--output", dir / "out", dir / "groove.tsd"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<MachineMove> moves;
  std::string error;
  ASSERT_TRUE(ReadEngraverCommands(ReadWholeFile(dir / "out"), &moves, &error)) << error;
  int grooves = 0;
  for (const MachineMove& m : moves) {
    if (m.kind != MachineMove::kFeed || std::hypot(m.to.x - m.from.x, m.to.y - m.from.y) < 1e-4) continue;
    ++grooves;
    EXPECT_LE(m.from.z, 1e-4) << m.source;
    EXPECT_LE(m.to.z, 1e-4) << m.source;
  }
  EXPECT_EQ(grooves, 3);
}

}  // namespace

// A 3-D design cut in tiles: each tile cuts exactly the part of every 3-D
// line inside it, at the Z the line has there, and the tool reaches a
// contour (or a line coming back into the tile) by travelling above the
// material, never by cutting across from where it left off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/engraver_reader.h"
#include "support/example_plot.h"

namespace {

constexpr double kMm = 1 / 25.4;  // inches

TEST(Tiled3d, EachTileCutsItsPartOfEvery3dLineAndTravelsAboveTheMaterial) {
  TempDir dir;
  // Half an inch of media: the 20 mm wide design goes out in two tiles.
  // Two contours: a ramp 20 mm long down to 2 mm, then 5 mm up at 2 mm; a
  // ramp down to 1 mm 8 mm above the first.
  std::string output = PlotExampleJob(dir, {2, "engraver3d.ini", "page=", "page=500,8000,1000",
                                            "units mm\nmove 0 0\nline3d 20 0 2\nline3d 20 5 2\nmove 0 8\nline3d 20 8 1\n",
                                            "out.eng"});
  ASSERT_FALSE(output.empty());
  std::vector<MachineMove> moves;
  std::string error;
  ASSERT_TRUE(ReadEngraverCommands(ReadWholeFile(output), &moves, &error)) << error;

  double cut_length = 0, deepest = 0;
  std::vector<std::string> faults;
  for (const MachineMove& m : moves) {
    bool below = m.from.z < -1e-6 || m.to.z < -1e-6;
    if (m.kind == MachineMove::kTraverse && (m.from.z <= 1e-6 || m.to.z <= 1e-6)) faults.push_back("travel in the material: " + m.source);
    if (m.kind != MachineMove::kFeed || !below) continue;
    double dx = m.to.x - m.from.x, dy = m.to.y - m.from.y;
    if (dx == 0 && dy == 0) continue;  // going down at a contour's or a tile's edge
    // Tiles split the design along X only: every cut runs along y = 0 or
    // y = 8 mm, or up the first contour's right edge (at 20 mm - 12.7 mm in
    // the second tile) from 0 to 5 mm.
    bool along_x = std::fabs(dy) < 1e-6 && (std::fabs(m.to.y) < 1e-3 || std::fabs(m.to.y - 8 * kMm) < 1e-3);
    bool up_edge = std::fabs(dx) < 1e-6 && std::fabs(m.to.x - (20 * kMm - 0.5)) < 1e-3 &&
                   std::max(m.from.y, m.to.y) <= 5 * kMm + 1e-3;
    if (!along_x && !up_edge) faults.push_back("a cut the design does not have: " + m.source);
    cut_length += std::hypot(dx, dy);
    deepest = std::min({deepest, m.from.z, m.to.z});
  }
  EXPECT_EQ(faults, std::vector<std::string>{});
  EXPECT_NEAR(cut_length / kMm, 20 + 5 + 20, 0.05);
  EXPECT_NEAR(-deepest / kMm, 2, 0.05);
}

}  // namespace

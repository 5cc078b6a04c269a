// The layout of a job's copies on the page and its tiles: where copy k
// lies, how large the whole job is, and how many tiles it needs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pipeline/job_layout.h"
#include "setup/cut_data.h"

namespace {

// Rounded from 393.7008, and the rounding matters: a gap of 1000 mils is 2.540005 cm here, not
// 2.54, and the offsets below are compared to 1e-9 cm.
constexpr double kMilsPerCm = 393.7;

// Bounds of a w by h design with its lower left corner at the origin, in cm.
DesignBounds Box(double w, double h) {
  DesignBounds b;
  b.Add(0, 0);
  b.Add(w, h);
  return b;
}

// Starts from the default settings and overrides only the copy layout, so a case depends on
// nothing else it does not name. The spaces are in mils, unlike the sizes given to Box.
CutData Copies(int copies, int x_space = 0, int y_space = 0, int stack = 0, int stack_size = 1) {
  CutData cut = DefaultCutData();
  cut.copies = copies;
  cut.x_space = x_space;
  cut.y_space = y_space;
  cut.stack = stack;
  cut.stack_size = stack_size;
  return cut;
}

// A page of 16500 mils is 41.91 cm long: two copies of 20 cm fit side by side, a third would need
// 60, so copy 2 opens the next row. With gaps, 10 + 2.54 + 10 cm fits the 27.94 cm page but a
// third copy does not. In the stack case all three would fit in one row, yet the setting piles two
// up before moving along x. A page length of 0 means no limit.
TEST(JobLayout, CopiesSideBySideThenInRowsOrInStacks) {
  struct Case {
    const char* name;
    CutData cut;
    double w, h;                                   // cm, one copy
    int32_t page_length;                           // mils
    std::vector<std::pair<double, double>> where;  // cm, copies 0, 1, ...
  } cases[] = {
      {"all side by side on a long page", Copies(3), 10, 5, 20000, {{0, 0}, {10, 0}, {20, 0}}},
      {"two to a row, then rows", Copies(5, 0, 0), 20, 10, 16500, {{0, 0}, {20, 0}, {0, 10}, {20, 10}, {0, 20}}},
      {"gaps count", Copies(3, 1000, 500), 10, 5, 11000,
       {{0, 0}, {10 + 1000 / kMilsPerCm, 0}, {0, 5 + 500 / kMilsPerCm}}},
      {"wider than the page: one to a row", Copies(2), 50, 5, 16500, {{0, 0}, {0, 5}}},
      {"stacks as the settings say", Copies(3, 0, 0, 1, 2), 10, 5, 16500, {{0, 0}, {0, 5}, {10, 0}}},
      {"unbounded page", Copies(2), 10, 5, 0, {{0, 0}, {10, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CopyLayout layout = LayOutCopies(c.cut, Box(c.w, c.h), false, c.page_length);
    for (std::size_t k = 0; k < c.where.size(); ++k) {
      Placement p = CopyPlacement(layout, static_cast<int64_t>(k));
      EXPECT_NEAR(p.offset_x, c.where[k].first, 1e-9) << "copy " << k;
      EXPECT_NEAR(p.offset_y, c.where[k].second, 1e-9) << "copy " << k;
    }
  }
}

// The tile limit counts the whole job, whatever the number of copies.
TEST(JobLayout, TilesOfTheWholeJob) {
  // For a refused layout the columns and rows are placeholders that are not compared; error is
  // then a part of the expected message.
  struct Case {
    const char* name;
    int copies;
    double w, h;       // cm, one copy
    int32_t overlap;   // mils, both ways
    int64_t columns, rows;
    std::string error;
  } cases[] = {
      {"fits", 1, 41, 29, 0, 1, 1, ""},
      {"exactly the page", 1, 16500 / kMilsPerCm, 11700 / kMilsPerCm, 0, 1, 1, ""},
      {"a banner", 1, 150, 40, 0, 4, 2, ""},
      {"overlaps add tiles", 1, 150, 40, 4000, 5, 2, ""},
      {"ten copies in rows of two", 10, 20, 10, 0, 1, 2, ""},
      {"eight hundred copies", 800, 24, 12, 0, 1, 324, ""},
      {"too many tiles", 1000, 126, 9, 0, 0, 0, "tiles on this device's media; at most 1000 are cut"},
      {"overlap as large as the page", 1, 150, 40, 11700, 0, 0, "not smaller than the device's page"},
  };
  // The banner is 59055 by 15748 mils, so a page of 16500 by 11700 needs 4 by 2 tiles. An overlap
  // of 4000 leaves steps of 12500 and 7700: (59055 - 4000) / 12500 = 4.4 gives 5 columns, and the
  // rows stay at 2. The 1000 copies lie one to a row and would take 4 by 303 = 1212 tiles, over
  // the limit of 1000 passed below.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CopyLayout layout = LayOutCopies(Copies(c.copies), Box(c.w, c.h), false, 16500);
    TileData tiles{};
    tiles.horizontal_overlap = tiles.vertical_overlap = c.overlap;
    TileGrid grid;
    std::string error;
    bool ok = GridFor(layout, 16500, 11700, tiles, 1000, &grid, &error);
    if (!c.error.empty()) {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(ok) << error;
    // A job that fits one page is not tiled; the width check below then expects the two edges of
    // its only column to coincide.
    EXPECT_EQ(grid.needed, c.columns * c.rows > 1);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_EQ(grid.rows, c.rows);
    // No tile reaches beyond the page from its own origin.
    EXPECT_NEAR((grid.x1(grid.columns - 1) - grid.x0(grid.columns - 1)) * kMilsPerCm, grid.needed ? 16500 : 0, 1e-6);
  }
}

}  // namespace

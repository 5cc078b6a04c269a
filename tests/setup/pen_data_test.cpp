// The pen data block and the tile settings against their stored forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "generic/default_handlers.h"
#include "jobcontrol/tile_data.h"
#include "platform/ui/scripted_user.h"
#include "setup/pen_data.h"
#include "support/temp_base.h"

namespace {

// Looks for a part of a logged line, since a line can hold more than the wanted text. One matching
// line is enough.
bool BoxShown(const std::string& text) {
  for (const std::string& line : ui::script::BoxLog())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Builds a stored column of consecutive numbers: Rows(3, 100) gives "100,101,102". Each value then
// tells which row it came from.
std::string Rows(int count, int first) {
  std::string s;
  for (int i = 0; i < count; ++i) s += (i ? "," : "") + std::to_string(first + i);
  return s;
}

// The four moves start at 100, 200, 300 and 400, so a loaded value names both its column and its
// row. The second column is one value short on purpose.
TEST(PenData, LoadsPageToolKindAndColumns) {
  TempBase base("[setup]\npage=48000,24000,1016\ncut=2,0,0\nmove1=" + Rows(27, 100) +
                "\nmove2=" + Rows(26, 200) + "\nmove3=" + Rows(27, 300) + "\nmove4=" + Rows(27, 400) +
                "\n[TOOLS]\nTool 3 Type=6\n");
  PenDataBlock block;
  std::memset(&block, 0, sizeof block);
  EXPECT_EQ(DEV_DefLoadPenData(&block), 1);
  EXPECT_EQ(block.page_length, 48000);
  EXPECT_EQ(block.page_width, 24000);
  EXPECT_EQ(block.resolution, 1016);
  // The column counts from 0 and the tool keys count from 1, so column 2 takes its kind from "Tool
  // 3 Type".
  EXPECT_EQ(CurrentToolColumn(), 2);
  EXPECT_EQ(block.tool_kind, 6);
  EXPECT_EQ(block.rows[0][0], 100);
  EXPECT_EQ(block.rows[26][0], 126);
  // 26 stored values: the overcut row is twice the trailing-blade row.
  EXPECT_EQ(block.rows[25][1], 225);
  // Row 12 of the second column holds 200 + 12, so the missing last row becomes 424.
  EXPECT_EQ(block.rows[26][1], 2 * 212);
  EXPECT_EQ(block.rows[26][3], 426);
}

TEST(PenData, UndeclaredToolKindIsTheColumnNumber) {
  // With cut=3 the kind would come from a "Tool 4 Type" key, which this ini lacks, so the column
  // number 3 stands in.
  TempBase base("[setup]\npage=1,2,3\ncut=3\nmove1=" + Rows(27, 0) + "\n");
  ui::script::ClearLog();
  PenDataBlock block{};
  DEV_DefLoadPenData(&block);
  EXPECT_EQ(block.tool_kind, 3);
  EXPECT_FALSE(BoxShown("Error Loading Tool Parameters"));
}

TEST(PenData, ShortStoredFormsAreReported) {
  // Two page numbers instead of three, and 20 rows where 26 are still accepted. Both shortages
  // bring a box, yet the two page numbers that are there get loaded.
  TempBase base("[setup]\npage=1000,2000\nmove1=" + Rows(20, 0) + "\n");
  ui::script::ClearLog();
  PenDataBlock block{};
  DEV_DefLoadPenData(&block);
  EXPECT_TRUE(BoxShown("Warning Using Default Page Data"));
  EXPECT_TRUE(BoxShown("Error Loading Tool Parameters"));
  EXPECT_EQ(block.page_length, 1000);
  EXPECT_EQ(block.page_width, 2000);
  EXPECT_GT(block.resolution, 0);  // never a zero resolution
}

TEST(PenData, EveryRowSurvivesAStoreAndLoad) {
  TempBase base("[setup]\npage=1000,1000,1000\n");
  PenDataBlock block{};
  // The values start at -40 for row 0, column 0, and pass through 0 at row 4, so negative numbers
  // and zero are stored as well as positive ones.
  for (int r = 0; r < kPenDataRows; ++r)
    for (int c = 0; c < kToolColumns; ++c) block.rows[r][c] = (r + 1) * 10 + c - 50;
  EXPECT_NE(DEV_DefWritePenData(&block), 0);
  PenDataBlock back{};
  DEV_DefLoadPenData(&back);
  // The rows are plain integers without padding, so comparing bytes compares values.
  EXPECT_EQ(std::memcmp(back.rows, block.rows, sizeof block.rows), 0);
}

TEST(TileData, LoadsTheStoredLineAndKeepsFieldsOnAShortOne) {
  {
    TempBase base("[setup]\ntile=1,0,1,0,250,250,0,0\n");
    TileData t{};
    EXPECT_EQ(LoadTileData(&t), 1);
    EXPECT_EQ(t.cut_horizontal_edges, 1);
    EXPECT_EQ(t.cut_vertical_edges, 0);
    EXPECT_EQ(t.stack_tiles, 1);
    EXPECT_EQ(t.pause, 0);
    EXPECT_EQ(t.vertical_overlap, 250);
    EXPECT_EQ(t.horizontal_overlap, 250);
    EXPECT_EQ(t.horizontal_spacing, 0);
  }
  {
    TempBase base("[setup]\ntile=1,1,1\n");
    ui::script::ClearLog();
    TileData t;
    // Filling the record with 0x11 bytes makes an untouched 32-bit field read 0x11111111. The
    // three numbers in the ini are still taken over although the load returns 0; pause, the fourth
    // field, keeps the fill.
    std::memset(&t, 0x11, sizeof t);
    EXPECT_EQ(LoadTileData(&t), 0);
    EXPECT_EQ(t.stack_tiles, 1);
    EXPECT_EQ(t.pause, 0x11111111);
    EXPECT_TRUE(BoxShown("Using Default Tile Data"));
  }
}

TEST(TileData, WriteThenLoad) {
  TempBase base("[setup]\n");
  // The arguments go into the line in the order they are passed. The last is negative to show that
  // the sign survives writing and loading.
  ASSERT_NE(WriteTileData(0, 1, 0, 1, 100, 200, 300, -400), 0);
  EXPECT_NE(base.ReadDeviceIni().find("tile=0,1,0,1,100,200,300,-400"), std::string::npos);
  TileData t{};
  EXPECT_EQ(LoadTileData(&t), 1);
  EXPECT_EQ(t.vertical_spacing, -400);
}

}  // namespace

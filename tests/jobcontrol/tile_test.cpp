// Tiling: strip operations through the transform, the device's tile
// commands through a recording driver and the generic templates, and the
// tile information block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/transform_fixture.h"
#include "frontend/driver_state.h"
#include "tesout/job.h"
#include "frontend/movement.h"
#include "generic/plot_resolution.h"
#include "frontend/sendxy.h"
#include "generic/transform.h"
#include "jobcontrol/tile_info.h"
#include "jobcontrol/tiling.h"
#include "transport/output_channel.h"
#include "transport/current_record.h"

using transform_test::DeviceBase;
using transform_test::MovesOf;
using transform_test::RecorderJob;

namespace {

// A recorder job at `resolution`, origin and position at 0.
struct Job {
  // The recording driver is set up first, then the constructor body resets the transform. That
  // state is global, so without the reset a test would start from the origin and position its
  // predecessor left.
  RecorderJob job;
  explicit Job(const std::string& lines = "", int resolution = 1000) : job(lines) {
    SetPlotResol(resolution, 0, 0, 0);
    SetWorldtoPlotterTrans(0, 0);
    SetPlotterOrigin(0, 0);
    DoUpperLeft(0, 0, 0);  // kept from job to job: a test sets it when it needs it
  }
};

// The recorded moves as absolute points (plotter units from the start) with
// their pen.
struct Point {
  // Compared exactly, which works because the expected paths consist of whole plotter units.
  double x, y;
  int pen;
  bool operator==(const Point& o) const = default;
};
// Lets a failed path comparison print its points in readable form.
std::ostream& operator<<(std::ostream& os, const Point& p) {
  return os << "(" << p.x << ", " << p.y << ", " << p.pen << ")";
}

// The driver receives relative moves, so they are summed: 400,200 followed by -300,0 gives the
// points (400, 200) and (100, 200). Lifted moves of no length are kept as points of their own.
std::vector<Point> Path(const std::vector<RecordedCall>& calls) {
  std::vector<Point> out;
  double x = 0, y = 0;
  for (const transform_test::Move& m : MovesOf(calls)) {
    x += m.dx;
    y += m.dy;
    out.push_back({x, y, static_cast<int>(m.pen)});
  }
  return out;
}

// Row and column count from 0. The two flags enable the horizontal and the vertical edges
// separately.
struct EdgeCase {
  const char* name;
  int row, column, rows, columns, horizontal, vertical;
  std::vector<Point> path;  // tile (100, 200)-(400, 600)
};

// The fixture has the same name as the function under test and hides it inside this namespace,
// hence the leading :: in the call.
class CutEdges : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(CutEdges, OnlyEdgesSharedWithNeighbours) {
  const EdgeCase& c = GetParam();
  Job j;
  ::CutEdges(100, 200, 400, 600, 0, c.row, c.column, c.rows, c.columns, c.horizontal, c.vertical);
  EXPECT_EQ(Path(j.job.Take()), c.path);
}

// Row 1 of 3 has neighbours on both sides, so the edges at y 200 and y 600 are cut; column 0 of 2
// has one only at x 400, so the pen travels lifted along x 100. Each path ends lifted at (400,
// 200), even when nothing is cut. The names become test names, which allow no blanks.
INSTANTIATE_TEST_SUITE_P(
    Table, CutEdges,
    ::testing::Values(
        EdgeCase{"singleTile", 0, 0, 1, 1, 1, 1, {{400, 200, 0}}},
        EdgeCase{"row1Column0Of3x2",
                 1, 0, 3, 2, 1, 1,
                 {{400, 200, 0}, {100, 200, 1}, {100, 600, 0}, {400, 600, 1}, {400, 600, 0}, {400, 200, 1},
                  {400, 200, 0}}},
        EdgeCase{"noFlags", 1, 1, 3, 3, 0, 0, {{400, 200, 0}}},
        EdgeCase{"verticalOnlyMiddleColumn",
                 0, 1, 1, 3, 0, 1,
                 {{100, 200, 0}, {100, 600, 1}, {400, 600, 0}, {400, 200, 1}, {400, 200, 0}}}),
    [](const ::testing::TestParamInfo<EdgeCase>& i) { return i.param.name; });

TEST(Strips, StartStripAndMoveUpColumnSetTheTransform) {
  Job j;
  // Moves away from 0 first, so the zero position checked below must come from StartStrip.
  sendxy(500, 500, 0, 0);
  // The last two arguments are taken off the origin, Y before X: 2000 − 50 = 1950 and 3000 − 100 =
  // 2900.
  StartStrip(3000, 2000, 0, 0, 0, 50, 100);
  EXPECT_EQ(Transform().currentX, 0);
  EXPECT_EQ(Transform().currentY, 0);
  EXPECT_EQ(Transform().originX, 2900);
  EXPECT_EQ(Transform().originY, 1950);
  // Drops the moves made so far, so the path below holds only that of MoveUpColumn.
  j.job.Take();
  MoveUpColumn(3000, 2500, 0, 2000, 0, 100);  // origin Y += 2500 − 2000 − 100
  EXPECT_EQ(Transform().originY, 2350);
  // The target minus the new origin: 3000 − 2900 = 100 and 2500 − 2350 = 150.
  EXPECT_EQ(Path(j.job.Take()), (std::vector<Point>{{100, 150, 0}}));
}

// Strip fields are in mils, the driver's values in plotter units, here 1016 per inch.
TEST(Strips, MovetoBotAndTileAdvancesTheMedia) {
  Job j("", 1016);
  int32_t strip[10] = {};
  strip[kStripYDistanceField] = 1000;
  strip[kStripEndXField] = 10000;
  MovetoBotAndTile(strip, 2000, 0, 0, 0, 0, 1016, 0, 0, 500);
  std::vector<RecordedCall> calls = j.job.Take();
  // Without YMOVE AFTER TILING in the settings the strip's Y distance causes no third call.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].slot, RecordedSlot::MovePlotterlong);
  EXPECT_EQ(calls[0].v[0], 8128);  // (10000 − 2000) mils lifted
  EXPECT_EQ(calls[0].v[3], 0);
  EXPECT_EQ(calls[1].slot, RecordedSlot::TilePlotter);
  EXPECT_EQ(calls[1].v[0], 8636);  // (10000 + 500 − 2000) × 1016 / 1000
  // The advance is remembered in plotter units, exactly as the driver got it.
  EXPECT_EQ(LastTileAdvance(), 8636);
}

// 1001 mils × 1.016 = 1017.016 units: the double driver gets the fraction, the integer driver the
// rounded 1017. MoveToBottom later sends the same distance back with the opposite sign.
TEST(Strips, YMoveAfterTilingAndMoveToBottomGoStraightToTheDriver) {
  for (bool dbl : {false, true}) {
    RecorderJob job("YMOVE AFTER TILING=1", dbl);
    SetPlotResol(1016, 0, 0, 0);
    SetWorldtoPlotterTrans(0, 0);
    SetPlotterOrigin(0, 0);
    int32_t strip[8] = {0, 0, 0, 0, 0, 1001, 0, 0};
    MovetoBotAndTile(strip, 0, 0, 0, 0, 0, 1016, 0, 0, 0);
    std::vector<transform_test::Move> moves = MovesOf(job.Take());
    // The lifted move at the strip's end comes first, the Y move after tiling second.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[1].dx, 0);
    EXPECT_NEAR(moves[1].dy, dbl ? 1017.016 : 1017, 1e-9);
    EXPECT_EQ(moves[1].pen, 0);
    // Not counted by the transform.
    EXPECT_EQ(Transform().currentY, 0);

    // Gives the transform a position other than 0, through the entry that matches the driver, so
    // the zeros below show that MoveToBottom resets it.
    if (dbl) {
      sendxyDbl(100, 100, 0, 0);
    } else {
      sendxy(100, 100, 0, 0);
    }
    job.Take();
    MoveToBottom(strip);
    moves = MovesOf(job.Take());
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_NEAR(moves[0].dy, dbl ? -1017.016 : -1017, 1e-9);
    EXPECT_EQ(Transform().currentX, 0);
    EXPECT_EQ(Transform().currentY, 0);
    // The double position is kept beside the integer one and has to be reset with it.
    EXPECT_EQ(Transform().currentXDbl, 0);
  }
}

TEST(Strips, SetPlotPointMovesTheNcPosition) {
  NcPosition before = NextRecordStart();
  SetPlotPoint(1.5, -2, 3);
  EXPECT_DOUBLE_EQ(NextRecordStart().x, before.x + 1.5);
  EXPECT_DOUBLE_EQ(NextRecordStart().y, before.y - 2);
  EXPECT_DOUBLE_EQ(NextRecordStart().z, before.z + 3);
}

TEST(TileCommands, DriverSlotsGetPlotterUnitsAndPendingTravelFirst) {
  // With BufferPenUps the lifted move below is held back, and the tile command has to flush it
  // first. If it did not, the travel would be carried out on media that has already advanced.
  Job j("BufferPenUps=1\nMaxVector=100000\nZRes=500");
  sendxy(100, 0, 0, 0);  // buffered travel
  EXPECT_EQ(DEV_tile_plotter(5), 7);
  std::vector<RecordedCall> calls = j.job.Take();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].slot, RecordedSlot::MovePlotterlong);
  EXPECT_EQ(calls[0].v[0], 100);
  EXPECT_EQ(calls[1].slot, RecordedSlot::TilePlotter);
  EXPECT_EQ(calls[1].v[0], 5);

  EXPECT_EQ(DEV_test_tile(3), 9);
  int32_t sizes[3] = {1000, 2000, 3000};
  EXPECT_EQ(DEV_TileSize(sizes), 0);
  calls = j.job.Take();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].slot, RecordedSlot::TestTile);
  EXPECT_EQ(calls[1].slot, RecordedSlot::TileSize);
  EXPECT_EQ(calls[1].v[0], 1000);
  EXPECT_EQ(calls[1].v[1], 2000);
  // 3000 mils × 500 / 1000 = 1500, while X and Y at 1000 units per inch keep their numbers.
  EXPECT_EQ(calls[1].v[2], 1500);  // Z at 500 units per inch
  EXPECT_EQ(sizes[2], 3000);       // result 0: the record is left alone

  // A driver that answers brings its values back in mils.
  j.job.SetTileSizeResult(1);
  EXPECT_EQ(DEV_TileSize(sizes), 1);
  EXPECT_EQ(sizes[0], 1001);
  EXPECT_EQ(sizes[1], 2001);
  // Converted back with the Z resolution: 3002 mils are 1501 units, one more than the 1500 sent.
  EXPECT_EQ(sizes[2], 3002);
}

// A generic device whose output is captured through the send callback.
class GenericCapture {
 public:
  // The added lines continue [Setup] until they open a section themselves, so a test can pass
  // setup keys and [Generic] templates in one string.
  explicit GenericCapture(const std::string& lines)
      : base_("[Setup]\nplottername=Gen\nGeneric=1\npage=24000,12000,1016\nZRes=500\n" + lines + "\n") {
    base_.Open();
    // The captured text is shared by all instances, so what an earlier one collected is removed
    // before this one can send.
    captured().clear();
    DEV_Load();
    TsSetPort(
        [](const void* block, intptr_t) {
          const unsigned char* b = static_cast<const unsigned char*>(block);
          // A block begins with its text length in two bytes, low byte first, and the text
          // follows. The bytes 16 and 1 mean 16 + 256 = 272 characters.
          captured().append(reinterpret_cast<const char*>(b + 2), b[0] | (b[1] << 8));
        },
        0);
    OutputJobRecord job{};
    StartPrinter(nullptr, 1, &job);
    JobRecord record{};
    DEV_Initial(record);
  }
  // Undoes the constructor in reverse order: job, printer, driver. The device's base is destroyed
  // after that, as a member.
  ~GenericCapture() {
    DEV_EndJob(0);
    EndPrinter(nullptr);
    DEV_Unload();
  }
  // Static because the send callback captures nothing and so has no instance to write to.
  static std::string& captured() {
    static std::string text;
    return text;
  }

 private:
  DeviceBase base_;
};

// X and Y use the page resolution of 1016 and Z uses ZRes: 1000 mils become 1016 units and 3000
// become 1500. The result is 0, so the caller's sizes are not written back.
TEST(TileCommands, GenericTileSizeSendsSetWindowAndKeepsTheRecord) {
  GenericCapture g("[Generic]\nSetWindow=IW%.0lf,%.0lf,%.0lf;");
  int32_t sizes[3] = {1000, 2000, 3000};
  EXPECT_EQ(DEV_TileSize(sizes), 0);
  EXPECT_EQ(GenericCapture::captured(), "IW1016,2032,1500;");
  EXPECT_EQ(sizes[0], 1000);
  EXPECT_EQ(sizes[1], 2000);
  EXPECT_EQ(sizes[2], 3000);
}

TEST(TileCommands, GenericTileAdvanceZeroesThePositionAndSendsTheMoveMode) {
  for (const char* mode : {"XYMoveAbs=0", "XYMoveAbs=1"}) {
    GenericCapture g(std::string(mode) + "\n[Generic]\nTile=TL%.0lf;\nRelMove=PR;\nAbsMove=PA;");
    // One integer and one double coordinate are set, since the advance must zero both records.
    State().lng.x = 50;
    State().dbl.y = 20;
    GenericCapture::captured().clear();
    DEV_tile_plotter(8636);
    // Index 10 is the digit behind "XYMoveAbs=", which chooses between the absolute and the
    // relative mode command.
    EXPECT_EQ(GenericCapture::captured(), std::string("TL8636;") + (mode[10] == '1' ? "PA;" : "PR;"));
    EXPECT_EQ(State().lng.x, 0);
    EXPECT_EQ(State().dbl.y, 0);
  }
  // Without a Tile template nothing is sent, not even the mode, and the position stays; the
  // advance is still remembered.
  GenericCapture g("[Generic]\nRelMove=PR;");
  State().lng.x = 50;
  DEV_tile_plotter(12);
  EXPECT_EQ(GenericCapture::captured(), "");
  EXPECT_EQ(State().lng.x, 50);
  EXPECT_EQ(LastTileAdvance(), 12);
}

// Where a media advance leaves the pen is the device's affair: the first
// move after it goes out even when it has no length, as a lifted move
// before a cut.
TEST(TileCommands, TheMoveAfterAnAdvanceStartsFromAKnownPoint) {
  // The moves are plain function pointers, so the lambdas must not capture anything. They use
  // relative distances, while the expected text shows absolute coordinates.
  struct Case {
    const char* name;
    const char* tile;  // the Tile template; "" for a device without advance
    void (*moves)();
    std::string sent;
  } cases[] = {
      {"lifted move of no length, then a cut", "TL%.0lf;",
       [] {
         DEV_MovePlotterlong(0, 0, 0, 0);
         DEV_MovePlotterlong(10, 0, 0, 1);
       },
       "TL5;PA;PU0,0;PD10,0;"},
      {"a cut at once", "TL%.0lf;", [] { DEV_MovePlotterlong(10, 0, 0, 1); }, "TL5;PA;PU0,0;PD10,0;"},
      {"a lifted move elsewhere", "TL%.0lf;",
       [] {
         DEV_MovePlotterlong(7, 3, 0, 0);
         DEV_MovePlotterlong(10, 0, 0, 1);
       },
       "TL5;PA;PU7,3;PD17,3;"},
      {"only the first move", "TL%.0lf;",
       [] {
         DEV_MovePlotterlong(10, 0, 0, 1);
         DEV_MovePlotterlong(5, 0, 0, 1);
       },
       "TL5;PA;PU0,0;PD10,0;PD15,0;"},
      {"no advance, nothing forced", "",
       [] {
         DEV_MovePlotterlong(0, 0, 0, 0);
         DEV_MovePlotterlong(10, 0, 0, 1);
       },
       "PD60,0;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GenericCapture g(std::string("XYMoveAbs=1\n[Generic]\nAbsMove=PA;\nMoveUp=PU%.0lf,%.0lf;\nMoveDn=PD%.0lf,%.0lf;\n") +
                     "Tile=" + c.tile + "\n");
    // An empty Tile entry counts as no media advance.
    EXPECT_EQ(HasMediaAdvance(), c.tile[0] != '\0');
    GenericCapture::captured().clear();
    // Shows whether the advance zeroed the position: a cut of 10 ends at 10 after an advance, but
    // at 60 on the device without one, where the lifted move of no length is not sent either.
    State().lng.x = 50;
    DEV_tile_plotter(5);
    c.moves();
    EXPECT_EQ(GenericCapture::captured(), c.sent);
  }
}

// Without its template the call returns 1 and sends nothing; MoveUp is not used in its place. The
// inner block ends the first device before the second starts, because both share the driver and
// the captured text.
TEST(TileCommands, MoveToTileNeedsItsTemplate) {
  {
    GenericCapture g("[Generic]\nMoveUp=PU%.0lf,%.0lf;");
    EXPECT_EQ(DEV_MoveToTile(3, 4), 1);
    EXPECT_EQ(GenericCapture::captured(), "");
  }
  GenericCapture g("[Generic]\nMoveToTile=MT%.0lf,%.0lf;");
  EXPECT_EQ(DEV_MoveToTile(3, 4), 0);
  EXPECT_EQ(GenericCapture::captured(), "MT3,4;");
}

TEST(TileInfo, BlockOfTheHostBetweenInitAndFree) {
  DeviceBase base("[Setup]\nplottername=Gen\n");
  base.Open();
  // A fill other than 0 tells a buffer left alone from one that received a cleared block.
  std::vector<unsigned char> buffer(kTileInfoSize, 0xAB);
  GetTileInfo(buffer.data());  // no block yet: nothing happens
  EXPECT_EQ(buffer[0], 0xAB);
  EXPECT_EQ(InitTileInfoData(), 0);
  GetTileInfo(buffer.data());
  EXPECT_EQ(buffer, std::vector<unsigned char>(kTileInfoSize, 0));
  std::vector<unsigned char> pattern(kTileInfoSize);
  // The product wraps at 256. Byte 5 is 35, not 0, so reading 0 there later proves that the block
  // was cleared.
  for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<unsigned char>(i * 7);
  SetTileInfo(pattern.data());
  GetTileInfo(buffer.data());
  EXPECT_EQ(buffer, pattern);
  EXPECT_EQ(InitTileInfoData(), 0);  // a second start clears the same block
  GetTileInfo(buffer.data());
  EXPECT_EQ(buffer[5], 0);
  FreeTileInfoData();
  // With the block freed, storing does nothing, and the new fill shows that reading leaves the
  // buffer alone as well.
  SetTileInfo(pattern.data());
  std::fill(buffer.begin(), buffer.end(), 0xCD);
  GetTileInfo(buffer.data());
  EXPECT_EQ(buffer[5], 0xCD);
  // Freeing again with no block left has to be accepted too.
  FreeTileInfoData();
}

}  // namespace

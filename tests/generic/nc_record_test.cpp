// The NC record functions describe commands in the current NC record while
// the output channel records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "transport/current_record.h"
#include "generic/nc_record_functions.h"
#include "generic/read_generic_setup.h"
#include "support/config_bench.h"
#include "transport/output_channel.h"

namespace {

class NcRecordTest : public ::testing::Test {
 protected:
  NcRecordTest() : bench_("[Generic]\nTerm=;\\n\n") {
    ReadGenericSetup(JobWithColumn(0), 0);
    NextRecordStart() = NcPosition{100, 200, 30};
    CurrentRecord() = NcCommandRecord{};
    SetRecordingMode(true);
  }
  ~NcRecordTest() override { SetRecordingMode(false); }
  NcCommandRecord& r() { return CurrentRecord(); }
  ConfigBench bench_;
};

TEST_F(NcRecordTest, Lines) {
  EXPECT_EQ(GenericLineTo(5, -7, 2, 0, 1, "PD%.0lf,%.0lf", 0), 1);
  EXPECT_EQ(r().Kind, -2);
  EXPECT_EQ(r().StartX, 100);
  EXPECT_EQ(r().StartY, 200);
  EXPECT_EQ(r().StartZ, 30);
  EXPECT_EQ(r().EndX, 105);
  EXPECT_EQ(r().EndY, 193);
  EXPECT_EQ(r().EndZ, 32);
  EXPECT_EQ(r().MoveValue, 0);
  EXPECT_EQ(r().PenState, 1);
  EXPECT_STREQ(r().Text, "PD%.0lf,%.0lf");
  EXPECT_EQ(NextRecordStart().x, 100);  // the NC position does not move

  EXPECT_EQ(Generic3DLineTo(1, 2, 3, 4.5, 0, "M%.0lf", 1), 1);
  EXPECT_EQ(r().Kind, -4);
  EXPECT_EQ(r().PenState, 2);
  EXPECT_EQ(r().MoveValue, 4.5);
  EXPECT_EQ(r().EndZ, 33);
  EXPECT_STREQ(r().Text, "M%.0lf;\n");  // normalised: the Term added
}

TEST_F(NcRecordTest, Arcs) {
  ArcRecord arc{};
  arc.EndX = 10;
  arc.EndY = 20;
  arc.CenterX = 5;
  arc.CenterY = 0;
  arc.MidX = 1;
  arc.MidY = 2;
  arc.Word1 = 7;
  arc.Word2 = 8;
  arc.Radius = 5;
  arc.Sweep = -90;  // degrees, as the arc sender leaves it
  // A marker value: if the arc call wrote Z, the 99 would be gone at the check below.
  r().EndZ = 99;
  EXPECT_EQ(GenericArcTo(&arc, 1, "AA%.0lf", 0, 2, 0), 1);
  // The record kind is the fifth argument, 2 here and 3 for the double arc.
  EXPECT_EQ(r().Kind, 2);
  EXPECT_EQ(r().EndX, 110);
  EXPECT_EQ(r().EndY, 220);
  EXPECT_EQ(r().CenterX, 105);
  EXPECT_EQ(r().MidY, 202);
  EXPECT_EQ(r().ArcWord1, 7);
  EXPECT_EQ(r().ArcWord2, 8);
  EXPECT_EQ(r().Radius, 5);
  // The integer record's sweep is converted from degrees to radians, -90 to -π/2; the double
  // record's is stored unchanged.
  EXPECT_DOUBLE_EQ(r().Sweep, -M_PI / 2);
  EXPECT_EQ(r().EndZ, 99);  // arcs leave Z as it was

  ArcRecordDbl dbl{};
  dbl.EndX = 0.5;
  dbl.Radius = 2.25;
  dbl.Sweep = 1.25;
  dbl.Word1 = 3;
  EXPECT_EQ(GenericArcDblTo(&dbl, 0, "AB", 1, 3, 0), 1);
  EXPECT_EQ(r().Kind, 3);
  EXPECT_EQ(r().EndX, 100.5);
  EXPECT_EQ(r().Radius, 2.25);
  EXPECT_EQ(r().Sweep, 1.25);  // already radians
  EXPECT_EQ(r().ArcWord1, 3);
  EXPECT_EQ(r().PenState, 0);
}

TEST_F(NcRecordTest, ToolChangeAndLongTemplates) {
  unsigned char tool[144];
  // Every byte equals its own index, so a value taken from the block shows its offset: the colour
  // comes from bytes 136 to 139, lowest first.
  for (int i = 0; i < 144; ++i) tool[i] = static_cast<unsigned char>(i);
  EXPECT_EQ(GenericChangeTool(tool, 1), 1);
  EXPECT_EQ(r().Kind, -1);
  EXPECT_EQ(std::memcmp(r().ToolBlock, tool, 144), 0);
  EXPECT_EQ(r().Color, 136 | 137 << 8 | 138 << 16 | 139 << 24);
  EXPECT_EQ(GenericChangeTool(nullptr, 0), 0);

  // Far longer than the text field: 81 characters are kept, and the Term asked for by the last
  // argument falls beyond the cut. The empty Label shows that the excess did not spill into it.
  std::string big(300, 'T');
  GenericLineTo(0, 0, 0, 0, 0, big.c_str(), 1);
  EXPECT_EQ(std::string(r().Text), std::string(81, 'T'));
  EXPECT_EQ(r().Label[0], '\0');
}

TEST_F(NcRecordTest, NothingOutsideRecordingOrWithoutTemplate) {
  ArcRecord arc{};
  EXPECT_EQ(GenericLineTo(1, 1, 1, 0, 1, "", 0), 0);
  EXPECT_EQ(GenericLineTo(1, 1, 1, 0, 1, nullptr, 0), 0);
  EXPECT_EQ(GenericArcTo(&arc, 1, "", 0, 1, 0), 0);
  EXPECT_EQ(GenericArcTo(nullptr, 1, "A", 0, 1, 0), 0);
  // Up to here recording was on and the missing template or arc caused the refusal; from here the
  // arguments are valid and the mode alone does. The record must still be as the constructor left
  // it after both groups.
  SetRecordingMode(false);
  unsigned char tool[144] = {1};
  EXPECT_EQ(GenericLineTo(1, 1, 1, 0, 1, "PD", 0), 0);
  EXPECT_EQ(Generic3DLineTo(1, 1, 1, 0, 1, "PD", 0), 0);
  EXPECT_EQ(GenericChangeTool(tool, 0), 0);
  EXPECT_EQ(r().Kind, 0);
  EXPECT_EQ(r().Text[0], '\0');
}

}  // namespace

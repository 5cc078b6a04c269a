// HPGL jobs read as host calls: known geometry in, the calls the text
// format would give out; bad jobs refused with where and why.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/design_calls.h"

namespace {

using Calls = std::vector<std::string>;

// One HPGL job and the host calls it must turn into. The name becomes the suffix of the generated
// test's name, so it has to be unique in the table and hold only letters, digits or underscores.
struct HpglCase {
  const char* name;
  std::string hpgl;
  Calls calls;  // 1016 units per inch: 1000 units = 2.5 cm
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const HpglCase& c, std::ostream* os) { *os << c.name; }

const HpglCase kGeometry[] = {
    {"Square", "IN;SP1;PU0,0;PD1000,0,1000,1000,0,1000,0,0;PU;SP0;",
     {"pen 1", "move 0 0", "line 2.5 0", "line 2.5 2.5", "line 0 2.5", "line 0 0", "pen 0"}},
    {"SquareRelativeWithBlanks", "IN\nPU400 400\nPR\nPD1000 0 0 1000 -1000 0 0 -1000\n",
     {"move 1 1", "line 3.5 1", "line 3.5 3.5", "line 1 3.5", "line 1 1"}},
    {"NoSemicolonsBetweenInstructions", "INPU0,0PD+100,-100PU",
     {"move 0 0", "line 0.25 -0.25"}},
    {"PenDownWithoutPointsThenPA", "IN;PU100,0;PD;PA200,0,200,100;",
     {"move 0.25 0", "line 0.5 0", "line 0.5 0.25"}},
    // CI draws the whole circle from its rightmost point and returns to the centre.
    {"Circle", "IN;PU1000,1000;CI400;", {"move 2.5 2.5", "move 3.5 2.5", "arc 3.5 2.5 2.5 2.5 ccw", "move 2.5 2.5"}},
    {"ArcAbsoluteQuarter", "IN;PU1400,1000;PD;AA1000,1000,90;",
     {"move 3.5 2.5", "arc 2.5 3.5 2.5 2.5 ccw"}},
    // More than 180 degrees goes out in equal pieces; negative angles are clockwise.
    {"ArcRelativeClockwiseInPieces", "IN;PU1400,1000;PD;AR-400,0,-270;",
     {"move 3.5 2.5", "arc 1.7929 1.7929 2.5 2.5 cw", "arc 2.5 3.5 2.5 2.5 cw"}},
    {"ArcWithPenUpOnlyMoves", "IN;PU1400,1000;AA1000,1000,180;PD0,0;",
     {"move 3.5 2.5", "move 1.5 2.5", "line 0 0"}},
    {"LowerCaseAndChordAngle", "in;pu0,0;pd;aa0,400,-90,5;",
     {"move 0 0", "arc -1 1 0 1 cw"}},
    // Labels, device control and unknown instructions are skipped.
    {"SkipsLabelsAndDeviceControl", "\x1b.@;0:IN;VS10;LBHELLO;PD\x03PU0,0;DT*;LBx;y*PD100,0;",
     {"move 0 0", "line 0.25 0"}},
    // A lone coordinate is ignored, as plotters do.
    {"OddCoordinateIgnored", "IN;PD100,0,50;PU0,0;", {"line 0.25 0", "move 0 0"}},
    // The plot turned by 90 degrees after its user units are scaled.
    {"RotatedAndScaled", "IN;RO90;IP0,0,1000,1000;SC0,10,0,10;PU0,0;PD10,0,10,4;",
     {"move 0 0", "line 0 2.5", "line -1 2.5"}},
    // In a window only what lies inside is drawn, and the pen travels only
    // to where a part starts.
    {"WindowCutsLines", "IN;IW0,0,1000,1000;PU-1000,500;PD2000,500;PU3000,3000;PD3000,0;PU0,0;",
     {"move 0 1.25", "line 2.5 1.25"}},
    // A circle across the window's edge keeps its half inside, as an arc.
    {"WindowCutsArcsWhereTheyCross", "IN;IW0,0,1000,1000;PU1000,500;CI400;",
     {"move 2.5 2.25", "arc 2.5 0.25 2.5 1.25 ccw"}},
    {"WindowEnds", "IN;IW0,0,100,100;PU0,0;PD400,0;IW;PD800,0;", {"move 0 0", "line 0.25 0", "move 1 0", "line 2 0"}},
    // PE: a pen-up pair, then one drawn, each relative to the one before
    // (400 is "_\xcb", 0 is "\xbf" in base 64).
    {"EncodedPolyline", "IN;PU0,0;PE<_\xcb\xbf_\xcb_\xcb;", {"move 0 0", "move 1 0", "line 2 1"}},
};

class HpglGeometry : public ::testing::TestWithParam<HpglCase> {};

// The error is compared first, so a refused job shows its reason beside the difference in calls.
TEST_P(HpglGeometry, GivesTheHostCalls) {
  DesignCalls got = ReadDesignCalls("job.plt", GetParam().hpgl);
  EXPECT_EQ(got.error, "");
  EXPECT_EQ(got.calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Hpgl, HpglGeometry, ::testing::ValuesIn(kGeometry),
                         [](const ::testing::TestParamInfo<HpglCase>& info) { return info.param.name; });

// 400 and 80 units at 40 per cm are 10 and 2 cm; at 1016 units per inch they would be 1 and 0.2,
// so an ignored option shows up at once.
TEST(HpglReader, PlotterUnitsPerInchAreAnOption) {
  DesignReadOptions options;
  options.hpgl_units_per_inch = 40 * 2.54;  // 40 units per cm
  DesignCalls got = ReadDesignCalls("job.plt", "IN;PD400,80;", options);
  EXPECT_EQ(got.calls, (Calls{"line 10 2"}));
}

// VS, FS and LB make the three; IN, PD and PU do not count although IN and the last PU give no
// call. A job with nothing skipped leaves the notice empty.
TEST(HpglReader, CountsWhatItSkipsInOneNotice) {
  DesignCalls got = ReadDesignCalls("job.plt", "IN;VS10;FS3;PD10,0;LBtext\x03;PU;");
  EXPECT_EQ(got.error, "");
  EXPECT_EQ(got.notice, "job.plt: 3 HPGL instructions skipped (not a move, line, arc, circle or pen)");
  EXPECT_EQ(ReadDesignCalls("job.plt", "IN;PD10,0;").notice, "");
}

// With no extension to go by, the text itself has to identify the format. The second half checks
// that a forced format wins over the .tsd extension, on a job that lacks even the leading IN.
TEST(HpglReader, FoundByContentWithoutAnExtension) {
  DesignCalls got = ReadDesignCalls("job", "IN;PD1016,0;");
  EXPECT_EQ(got.calls, (Calls{"line 2.54 0"}));
  DesignReadOptions forced;
  forced.format = DesignFormat::Hpgl;
  EXPECT_EQ(ReadDesignCalls("job.tsd", "PD1016,0;", forced).calls, (Calls{"line 2.54 0"}));
}

TEST(HpglReader, RefusesBadJobsWithLineByteAndReason) {
  struct Case {
    std::string hpgl;
    std::string error;
  } cases[] = {
      {"IN;\nPD10,*5;", "job.plt:2: byte 0x2a in the parameters of PD (byte 9)"},
      // A letter ends the parameters and starts the next instruction.
      {"IN;\nPD10,x;", "job.plt:2: \"x\" is not a two-letter instruction"},
      {"IN;PD1.2.3,4;", "job.plt:1: \"1.2.3\" is not a number (PD)"},
      {"IN;\x80\x81", "job.plt:1: byte 0x80 where an instruction was expected (byte 4)"},
      {"IN;P1;", "job.plt:1: \"P\" is not a two-letter instruction"},
      {"IN;PD" + std::string(60, '1') + ",0;", "job.plt:1: a number of PD is longer than 40 characters"},
      {"IN;PD1e400,0;", "job.plt:1: \"e\" is not a two-letter instruction"},
      {"IN;PD99999999999999,0;", "job.plt:1: X 2.5e+11 cm is beyond the 100 m a design may span"},
      {"IN;PU0,0;CI;", "job.plt:1: CI needs a radius"},
      {"IN;AA1,2;", "job.plt:1: AA needs a centre and an angle"},
      {"IN;SP1.5;", "job.plt:1: SP needs a pen number"},
      {"IN;LBno end", "job.plt:1: a label (LB) does not end with its terminator"},
      {"IN;PU0,0;PU10,10;SP1;", "job.plt:1: the design draws nothing"},
      {"", "job.plt:1: the design draws nothing"},
      {"IN;RO45;", "job.plt:1: RO takes 0, 90, 180 or 270 degrees"},
      {"IN;IW1,2,3;", "job.plt:1: IW needs none or four numbers"},
      {"IN;SC0,1,0,1,3;", "job.plt:1: SC takes xmin,xmax,ymin,ymax[,0]"},
      {"IN;SC0,1,0,1,1,50;", "job.plt:1: SC takes xmin,xmax,ymin,ymax[,0]"},
      {"IN;SC0,1,0,1,600040600040;", "job.plt:1: SC takes xmin,xmax,ymin,ymax[,0]"},
      {"IN;SC0,0,0,1;", "job.plt:1: SC with an empty range"},
      {"IN;PE< \x01;", "job.plt:1: byte 0x01 in a number of PE"},
      {"IN;PE>\xff;", "job.plt:1: byte 0xff in a number of PE"},
      {"IN;PE_", "job.plt:1: PE ends inside a number"},
      {"IN;PE\xbf;", "job.plt:1: PE ends inside a pair of coordinates"},
      {"IN;PE>\xf0;", "job.plt:1: PE: fractional bits from 0 to 26"},
      {"IN;PE~~~~~~~~~;", "job.plt:1: a number of PE has more than 8 digits"},
  };
  for (const Case& c : cases) {
    DesignCalls got = ReadDesignCalls("job.plt", c.hpgl);
    EXPECT_EQ(got.error.substr(0, c.error.size()), c.error) << c.hpgl.substr(0, 40);
  }
}

}  // namespace

// Reading plain-text designs: well-formed lines become host calls in
// centimetres; every malformed line is refused with where and what.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pipeline/design_reader.h"
#include "support/scratch_dir.h"

namespace {

using namespace std::string_literals;

// The design text in a file of its own, in a folder removed when the tests end.
std::string WriteTemp(const std::string& text) {
  static ScratchDir dir;
  static int written = 0;
  std::string path = dir / ("design-" + std::to_string(++written));
  EXPECT_TRUE(WriteWholeFile(path, text)) << path;
  return path;
}

TEST(DesignReader, ConvertsUnitsAndTracksArcStart) {
  std::string path = WriteTemp(
      "# a sign\n\nunits mm\nmove 10 20\nline 25.4 0  # edge\nunits in\n"
      "arc 1 1 0.5 0.5 ccw\npen 2\ndepth 0.1\n"
      "tool \"V bit 60\" 7 2 1.5 0.5 0 0.25\nmaterial acrylic 3 0.125\nlayer 4\nline3d 0 0 -1\n");
  DesignReader r;
  ASSERT_TRUE(r.Open(path));
  DesignCommand c;
  ASSERT_TRUE(r.Next(&c));
  EXPECT_EQ(c.op, DesignOp::Move);
  EXPECT_DOUBLE_EQ(c.x, 1.0);
  EXPECT_DOUBLE_EQ(c.y, 2.0);
  ASSERT_TRUE(r.Next(&c));
  EXPECT_EQ(c.op, DesignOp::Line);
  EXPECT_DOUBLE_EQ(c.x, 2.54);
  ASSERT_TRUE(r.Next(&c));
  EXPECT_EQ(c.op, DesignOp::Arc);
  EXPECT_DOUBLE_EQ(c.x, 2.54);
  EXPECT_DOUBLE_EQ(c.cx, 1.27);
  EXPECT_DOUBLE_EQ(c.start_x, 2.54);
  EXPECT_DOUBLE_EQ(c.start_y, 0.0);
  EXPECT_FALSE(c.clockwise);
  ASSERT_TRUE(r.Next(&c));
  EXPECT_EQ(c.op, DesignOp::Pen);
  EXPECT_EQ(c.number, 2);
  ASSERT_TRUE(r.Next(&c));
  EXPECT_DOUBLE_EQ(c.depth, 0.254);
  ASSERT_TRUE(r.Next(&c));
  EXPECT_EQ(c.op, DesignOp::Tool);
  EXPECT_EQ(c.name, "V bit 60");
  EXPECT_EQ(c.number, 7);
  EXPECT_EQ(c.turret, 2);
  EXPECT_DOUBLE_EQ(c.xy_speed, 1.5);  // speeds are not lengths
  EXPECT_DOUBLE_EQ(c.dwell, 0.25);
  ASSERT_TRUE(r.Next(&c));
  EXPECT_EQ(c.op, DesignOp::Material);
  EXPECT_DOUBLE_EQ(c.thickness, 0.3175);
  ASSERT_TRUE(r.Next(&c));
  EXPECT_EQ(c.op, DesignOp::Layer);
  ASSERT_TRUE(r.Next(&c));
  EXPECT_EQ(c.op, DesignOp::Line3d);
  EXPECT_DOUBLE_EQ(c.z, -2.54);
  EXPECT_FALSE(r.Next(&c));
  EXPECT_EQ(r.error(), "");
}

TEST(DesignReader, RefusesMalformedLinesWithFileLineAndWhat) {
  struct Case {
    std::string text;
    std::string error;  // after "<path>:"
  } cases[] = {
      {"move 1 2\njump 3 4\n", "2: unknown command \"jump\""},
      {"line 1\n", "1: expected line X Y"},
      {"line 1 two\n", "1: expected line X Y"},
      {"arc 1 1 0 0 sideways\n", "1: expected arc direction cw or ccw"},
      {"units feet\n", "1: expected units cm, mm or in"},
      {"pen 1.5\n", "1: expected pen number"},
      {"move 1 2 3\n", "1: unexpected \"3\" at the end of the line"},
      {"tool \"unterminated 1 2 3 4 5 6\n", "1: expected tool NAME"},
      {"move 1e999 0\n", "1: expected move X Y"},
      {"units in\nline 4000 0\n", "2: length 4000 is beyond the 100 m a design may span"},
      {"move 1 2\nmove 1\0 2\n"s, "2: line contains a NUL byte"},
      {"move " + std::string(10 * 1024 * 1024, '1') + " 2\n", "1: line longer than 4096 characters"},
      // Values no machine can use, with their range.
      {"tool t 1 1 1e307 1 0 0\n", "1: tool XYSPEED 1e+307 cm/s is outside 0.01..1000 cm/s (0 keeps the device's value)"},
      {"tool t 1 1 0.001 1 0 0\n", "1: tool XYSPEED 0.001 cm/s is outside 0.01..1000 cm/s"},
      {"tool t 1 1 1 -2 0 0\n", "1: tool ZSPEED -2 cm/s is outside 0.01..1000 cm/s"},
      {"tool t 1 1 1 1 1e6 0\n", "1: tool WSPEED 1e+06 is outside 0..100000"},
      {"tool t 1 1 1 1 0 3601\n", "1: tool DWELL 3601 s is outside 0..3600 s"},
      {"tool t 1 1 1 1 0 -1\n", "1: tool DWELL -1 s is outside 0..3600 s"},
      {"units mm\ndepth -1001\n", "2: depth -100.1 cm is outside -100..100 cm"},
      {"material m 1 100.5\n", "1: material thickness 100.5 cm is outside 0..100 cm"},
      {"material m 1 -0.1\n", "1: material thickness -0.1 cm is outside 0..100 cm"},
      {"line3d 1 1 150\n", "1: line3d Z 150 cm is outside -100..100 cm"},
      // Arc end points off the circle: 0.1 % of the radius, at least 0.01 mm.
      {"move 10 0\narc 0 10.1 0 0 ccw\n",
       "2: arc end point lies 1 mm off the circle through the start point (radius 100 mm; at most 0.1 mm)"},
      {"units mm\nmove 1 0\narc 0 1.02 0 0 cw\n",
       "3: arc end point lies 0.02 mm off the circle through the start point (radius 1 mm; at most 0.01 mm)"},
      {"arc 1 0 0 0 ccw\n", "1: arc end point lies 10 mm off the circle"},
  };
  for (const Case& c : cases) {
    std::string path = WriteTemp(c.text);
    std::string error;
    EXPECT_FALSE(ValidateDesign(path, &error));
    EXPECT_EQ(error.rfind(path + ":" + c.error, 0), 0u) << error;
  }
}

// Lines at the edges of what the reader accepts, and the value it reads.
TEST(DesignReader, AcceptsValuesAtTheirLimits) {
  struct Case {
    std::string text;
    DesignOp op;
    double value;  // the field the case is about
    // A pointer to member lets each row pick the one field it is about, so a single loop can check
    // depths, speeds and coordinates alike.
    double DesignCommand::*field;
  } cases[] = {
      {"\xEF\xBB\xBFmove 1 2\n", DesignOp::Move, 2, &DesignCommand::y},
      {"depth 1e-320\n", DesignOp::Depth, 1e-320, &DesignCommand::depth},
      {"depth -100\n", DesignOp::Depth, -100, &DesignCommand::depth},
      {"units mm\ndepth 1000\n", DesignOp::Depth, 100, &DesignCommand::depth},
      {"line3d 0 0 100\n", DesignOp::Line3d, 100, &DesignCommand::z},
      {"material m 1 0\n", DesignOp::Material, 0, &DesignCommand::thickness},
      {"material m 1 100\n", DesignOp::Material, 100, &DesignCommand::thickness},
      {"tool t 1 1 0 0 0 0\n", DesignOp::Tool, 0, &DesignCommand::xy_speed},
      {"tool t 1 1 0.01 1000 100000 3600\n", DesignOp::Tool, 0.01, &DesignCommand::xy_speed},
      {"tool t 1 1 0.01 1000 100000 3600\n", DesignOp::Tool, 3600, &DesignCommand::dwell},
      {"units mm\nmove 100 0\narc 0 100.09 0 0 ccw\n", DesignOp::Arc, 10.009, &DesignCommand::y},
      {"units mm\nmove 1 0\narc 0 1.009 0 0 ccw\n", DesignOp::Arc, 0.1009, &DesignCommand::y},
      {"move 5 0\narc 5 0 0 0 cw\n", DesignOp::Arc, 5, &DesignCommand::x},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Declared before the reader, which is given a pointer to it, so the source is destroyed after
    // the reader.
    DesignSource source;
    std::string error;
    ASSERT_TRUE(source.OpenBytes("case.tsd", c.text, &error)) << error;
    DesignReader r;
    ASSERT_TRUE(r.Open(&source));
    DesignCommand command;
    bool found = false;
    while (r.Next(&command)) {
      // Commands that only set the scene, such as the move before an arc, are passed over.
      if (command.op != c.op) continue;
      found = true;
      EXPECT_DOUBLE_EQ(command.*c.field, c.value);
    }
    EXPECT_EQ(r.error(), "");
    // Without this, a text that never yields the wanted command would pass with nothing compared.
    EXPECT_TRUE(found);
  }
}

TEST(DesignReader, DirectoryIsNamedAsOne) {
  std::string error;
  EXPECT_FALSE(ValidateDesign("/tmp", &error));
  // The whole message is compared: it carries no line number, as the path itself is what is
  // refused.
  EXPECT_EQ(error, "/tmp: is a directory");
}

TEST(DesignReader, MissingFileIsOneClearError) {
  std::string error;
  EXPECT_FALSE(ValidateDesign("/nonexistent/design.tsd", &error));
  EXPECT_NE(error.find("/nonexistent/design.tsd: cannot open design"), std::string::npos);
}

}  // namespace

// DXF drawings read as host calls: known entities in, the calls of the
// text format out (cm); bad drawings refused with their line.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/design_calls.h"

namespace {

using Calls = std::vector<std::string>;

// A drawing from whitespace-separated group code and value pairs of its
// entities (and blocks), with $INSUNITS when units >= 0.
std::string Dxf(const std::string& entities, int units = 4, const std::string& blocks = "") {
  // Splits at whitespace, so each group code and each value gets a line of its own, as DXF wants.
  // A value with a space in it cannot be written this way; such drawings have to be given as raw
  // text.
  auto lines = [](const std::string& pairs) {
    std::istringstream in(pairs);
    std::string word, out;
    while (in >> word) out += word + "\n";
    return out;
  };
  std::string out;
  // A negative unit leaves the whole HEADER section out, which is how a file that names no unit is
  // made. With the header, ENTITIES begins ten lines later, which matters for the line numbers
  // expected in error messages.
  if (units >= 0) out += lines("0 SECTION 2 HEADER 9 $INSUNITS 70 " + std::to_string(units) + " 0 ENDSEC");
  if (!blocks.empty()) out += lines("0 SECTION 2 BLOCKS " + blocks + " 0 ENDSEC");
  out += lines("0 SECTION 2 ENTITIES " + entities + " 0 ENDSEC 0 EOF");
  return out;
}

// One drawing and the exact host calls it must give. Coordinates in the drawing are in its own
// unit, those in the calls in centimetres.
struct DxfCase {
  const char* name;
  std::string dxf;
  Calls calls;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const DxfCase& c, std::ostream* os) { *os << c.name; }

// Four corners with flag 70 set to 1, so the polyline is closed and the reader has to add the line
// back to the start. Sides of 10 mm become 1 cm.
const std::string kSquare = "0 LWPOLYLINE 8 cut 90 4 70 1 10 0 20 0 10 10 20 0 10 10 20 10 10 0 20 10";

const DxfCase kGeometry[] = {
    {"SquareLwPolyline", Dxf(kSquare), {"layer 1", "move 0 0", "line 1 0", "line 1 1", "line 0 1", "line 0 0"}},
    {"LineAndArcInMillimetres",
     Dxf("0 LINE 8 a 10 0 20 0 11 100 21 0 0 ARC 8 a 10 100 20 50 40 50 50 270 51 90"),
     {"layer 1", "move 0 0", "line 10 0", "arc 10 10 10 5 ccw"}},
    {"CircleIsAWholeArc", Dxf("0 CIRCLE 8 0 10 50 20 50 40 10"), {"layer 1", "move 6 5", "arc 6 5 5 5 ccw"}},
    // Bulge 1 is a half circle counter-clockwise, -0.414... a quarter clockwise.
    {"RoundedRectangleFromBulges",
     Dxf("0 LWPOLYLINE 8 0 90 4 70 1 10 0 20 0 10 20 20 0 42 1 10 20 20 20 10 0 20 20 42 -0.41421356237"),
     {"layer 1", "move 0 0", "line 2 0", "arc 2 2 2 1 ccw", "line 0 2", "arc 0 0 -1 1 cw"}},
    {"UnitsOfTheFile", Dxf("0 LINE 8 0 10 0 20 0 11 1 21 2", 1), {"layer 1", "move 0 0", "line 2.54 5.08"}},
    {"UnitlessIsMillimetres", Dxf("0 LINE 8 0 10 0 20 0 11 10 21 20", -1), {"layer 1", "move 0 0", "line 1 2"}},
    {"LayersByName",
     Dxf("0 LINE 8 red 10 0 20 0 11 10 21 0 0 LINE 8 blue 10 0 20 10 11 10 21 10 0 LINE 8 red 10 0 20 20 11 10 "
         "21 20"),
     {"layer 1", "move 0 0", "line 1 0", "layer 2", "move 0 1", "line 1 1", "layer 1", "move 0 2", "line 1 2"}},
    // Block base (10,0); inserted at (100,100) twice as large and turned 90 degrees.
    {"BlockInsertWithTransform",
     Dxf("0 INSERT 8 sign 2 tag 10 100 20 100 41 2 42 2 50 90", 4,
         "0 BLOCK 8 0 2 tag 70 0 10 10 20 0 0 LINE 8 0 10 10 20 0 11 20 21 0 0 CIRCLE 8 0 10 10 20 0 40 5 0 ENDBLK"),
     {"layer 1", "move 10 10", "line 10 12", "move 10 11", "arc 10 11 10 10 ccw"}},
    {"MirroredInsertTurnsArcs",
     Dxf("0 INSERT 8 0 2 b 10 0 20 0 41 -1 42 1", 4,
         "0 BLOCK 8 0 2 b 70 0 10 0 20 0 0 ARC 8 0 10 0 20 0 40 10 50 0 51 90 0 ENDBLK"),
     {"layer 1", "move -1 0", "arc 0 1 0 0 cw"}},
    // Z below the surface (negative, up is positive) is the depth of a 3-D line.
    {"ThreeDLineKeepsZAsDepth", Dxf("0 LINE 8 0 10 0 20 0 30 -5 11 100 21 0 31 -10"),
     {"layer 1", "move 0 0", "line3d 0 0 0.5", "line3d 10 0 1"}},
    {"OldStylePolylineWithBulge",
     Dxf("0 POLYLINE 8 0 66 1 70 0 0 VERTEX 8 0 10 0 20 0 42 1 0 VERTEX 8 0 10 20 20 0 0 VERTEX 8 0 10 20 20 20 0 SEQEND"),
     {"layer 1", "move 0 0", "arc 2 0 1 0 ccw", "line 2 2"}},
    // Stretched unevenly a circle is no circle: lines, no arc.
    {"CircleInsertedStretchedIsFlattened",
     Dxf("0 INSERT 8 0 2 c 10 0 20 0 41 2 42 1", 4, "0 BLOCK 8 0 2 c 10 0 20 0 0 CIRCLE 8 0 10 0 20 0 40 0.01 0 ENDBLK"),
     {"layer 1", "move 0.002 0", "line 0 0.001", "line -0.002 0", "line 0 -0.001", "line 0.002 0"}},
    {"EllipseThatIsACircle", Dxf("0 ELLIPSE 8 0 10 0 20 0 11 10 21 0 40 1 41 0 42 3.14159265358979"),
     {"layer 1", "move 1 0", "arc -1 0 0 0 ccw"}},
};

class DxfGeometry : public ::testing::TestWithParam<DxfCase> {};

// The calls are compared as text, so number formatting, the order of calls and the moves left out
// are part of the check.
TEST_P(DxfGeometry, GivesTheHostCalls) {
  DesignCalls got = ReadDesignCalls("drawing.dxf", GetParam().dxf);
  EXPECT_EQ(got.error, "");
  EXPECT_EQ(got.calls, GetParam().calls);
}

// The case name becomes part of the test name, so it must be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Dxf, DxfGeometry, ::testing::ValuesIn(kGeometry),
                         [](const ::testing::TestParamInfo<DxfCase>& info) { return info.param.name; });

TEST(DxfReader, UnitsOptionOverridesTheFile) {
  DesignReadOptions options;
  options.dxf_unit_cm = 2.54;
  DesignCalls got = ReadDesignCalls("d.dxf", Dxf("0 LINE 8 0 10 0 20 0 11 1 21 0", 4), options);
  EXPECT_EQ(got.calls, (Calls{"layer 1", "move 0 0", "line 2.54 0"}));
}

struct Point {
  double x, y;
};

// Keeps the end points of moves and straight lines. Layer and arc calls are dropped, so a curve
// that came out as arcs would leave too few points for the size checks in the test below.
std::vector<Point> LinePoints(const Calls& calls) {
  std::vector<Point> points;
  for (const std::string& c : calls) {
    std::istringstream in(c);
    std::string op;
    Point p{};
    in >> op >> p.x >> p.y;
    if (op == "move" || op == "line") points.push_back(p);
  }
  return points;
}

// Measures the flattened curves against their exact formulas: for the spline how far the chords
// stray, for the ellipse whether the corner points lie on it.
TEST(DxfCurves, SplineAndEllipseStayWithinTheTolerance) {
  // A clamped quadratic B-spline: the parabola from (0,0) over (5,10) to (10,0) cm.
  DesignCalls spline = ReadDesignCalls(
      "s.dxf", Dxf("0 SPLINE 8 0 70 8 71 2 72 6 73 3 40 0 40 0 40 0 40 1 40 1 40 1 10 0 20 0 10 50 20 100 10 100 20 0"));
  ASSERT_EQ(spline.error, "");
  std::vector<Point> points = LinePoints(spline.calls);
  // An empty list would skip the loop below and pass unnoticed; this stops that.
  ASSERT_GT(points.size(), 20u);
  for (std::size_t i = 1; i < points.size(); ++i) {
    // The middle of a short chord is about where it lies farthest from the curve, so one check for
    // each chord is enough.
    Point m{(points[i - 1].x + points[i].x) / 2, (points[i - 1].y + points[i].y) / 2};
    // On the curve y = 2x - x^2/5 (x = 10t, y = 10(2t(1-t))... = 20t - 20t^2).
    double best = 1e9;
    // Finds the distance by trying 100001 points of the curve. It runs at most about 22.4 cm per
    // unit of t, so neighbouring samples are no more than about 0.00022 cm apart.
    for (int k = 0; k <= 100000; ++k) {
      double t = k / 100000.0;
      best = std::fmin(best, std::hypot(m.x - 10 * t, m.y - 20 * t * (1 - t)));
    }
    // The tolerance is 0.0025 cm; the extra 0.0001 covers the gaps between the samples.
    EXPECT_LE(best, 0.0025 + 0.0001) << i;
  }
  // An ellipse 2 x 1 cm.
  DesignCalls ellipse =
      ReadDesignCalls("e.dxf", Dxf("0 ELLIPSE 8 0 10 0 20 0 11 20 21 0 40 0.5 41 0 42 6.283185307179586"));
  ASSERT_EQ(ellipse.error, "");
  points = LinePoints(ellipse.calls);
  ASSERT_GT(points.size(), 20u);
  // The half axes are 2 and 1 cm, so x*x/4 + y*y is 1 on the curve; the point (2,0) gives 4/4 + 0.
  for (const Point& p : points) EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0, 0.0002);
}

// The square is there because a drawing with nothing but skipped entities is refused as drawing
// nothing. Both the TEXT and the POINT count towards the 2 in the notice.
TEST(DxfReader, SkipsTextAndHatchesWithOneNotice) {
  DesignCalls got = ReadDesignCalls(
      "t.dxf", Dxf("0 TEXT 8 0 10 0 20 0 40 5 1 SALE 0 POINT 8 0 10 1 20 1 " + kSquare));
  EXPECT_EQ(got.error, "");
  EXPECT_EQ(got.notice,
            "t.dxf: skipped 2 DXF entities that are not lines, arcs, circles, polylines, splines, ellipses or inserts");
}

TEST(DxfReader, RefusesBadDrawingsWithLineAndReason) {
  struct Case {
    std::string dxf;
    std::string error;
  } cases[] = {
      {"0\nSECTION\n2\nENTITIES\nLINE\n8\n", "d.dxf:5: \"LINE\" is not a DXF group code"},
      {"hello\n", "d.dxf:1: \"hello\" is not a DXF group code"},
      {"10\n0\n", "d.dxf:1: not a DXF file"},
      {"0\nSECTION\n2\nENTITIES\n0\nLINE\n", "d.dxf:6: the drawing ends without its EOF group"},
      {"AutoCAD Binary DXF\r\n\x1a", "d.dxf:1: a binary DXF is not read"},
      {"0\nSECTION\n999\n" + std::string(5000, 'x') + "\n", "d.dxf:4: a line longer than 4096 characters"},
      {"", "d.dxf: an empty file is no DXF drawing"},
      {Dxf("0 TEXT 8 0 10 0 20 0 1 x"), "d.dxf: the design draws nothing"},
      {Dxf("0 INSERT 8 0 2 nothing 10 0 20 0"), "d.dxf:15: INSERT of the block \"nothing\", which is not defined"},
      {Dxf("0 LINE 8 0 10 0 20 0 11 1e300 21 0"), "d.dxf:15: length 1e+299 cm is beyond the 100 m"},
      {Dxf("0 INSERT 8 0 2 self 10 0 20 0", 4, "0 BLOCK 8 0 2 self 10 0 20 0 0 INSERT 8 0 2 self 10 1 20 0 0 ENDBLK"),
       "d.dxf:25: blocks are inserted more than 16 deep"},
  };
  for (const Case& c : cases) {
    DesignCalls got = ReadDesignCalls("d.dxf", c.dxf);
    // Only the beginning is compared, so an expected text may stop before the end of the message.
    // The input is cut to 60 characters because one case holds a line of 5000.
    EXPECT_EQ(got.error.substr(0, c.error.size()), c.error) << c.dxf.substr(0, 60);
  }
}

}  // namespace

// SVG designs read as host calls: known shapes in, the calls of the text
// format out (cm, y up); curves within the host's tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/design_calls.h"

namespace {

using Calls = std::vector<std::string>;

// A 100 x 50 mm page whose user unit is the millimetre.
std::string Page(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100mm\" height=\"50mm\" "
         "viewBox=\"0 0 100 50\">\n" + body + "\n</svg>\n";
}

struct SvgCase {
  const char* name;
  std::string svg;
  Calls calls;
};

void PrintTo(const SvgCase& c, std::ostream* os) { *os << c.name; }

const SvgCase kGeometry[] = {
    {"Square", Page("<rect x='10' y='10' width='20' height='20' stroke='red' fill='none'/>"),
     {"layer 1", "move 1 4", "line 3 4", "line 3 2", "line 1 2", "line 1 4"}},
    {"PathSquareRelative", Page("<path d='m10 10 h20 v20 h-20 z' stroke='#000'/>"),
     {"layer 1", "move 1 4", "line 3 4", "line 3 2", "line 1 2", "line 1 4"}},
    // Clockwise on the page is clockwise with y up too.
    {"Circle", Page("<circle cx='50' cy='25' r='10' stroke='blue' fill='none'/>"),
     {"layer 1", "move 6 2.5", "arc 4 2.5 5 2.5 cw", "arc 6 2.5 5 2.5 cw"}},
    {"RoundedRectangle", Page("<rect x='0' y='0' width='40' height='20' rx='5' stroke='black' fill='none'/>"),
     {"layer 1", "move 0.5 5", "line 3.5 5", "arc 4 4.5 3.5 4.5 cw", "line 4 3.5", "arc 3.5 3 3.5 3.5 cw",
      "line 0.5 3", "arc 0 3.5 0.5 3.5 cw", "line 0 4.5", "arc 0.5 5 0.5 4.5 cw"}},
    {"PathArcWithEqualRadii", Page("<path d='M 10 25 A 15 15 0 0 0 40 25' stroke='black' fill='none'/>"),
     {"layer 1", "move 1 2.5", "arc 4 2.5 2.5 2.5 ccw"}},
    {"GroupWithTransform",
     Page("<g transform='translate(50 10) scale(2)'><line x1='0' y1='0' x2='10' y2='5' stroke='black'/></g>"),
     {"layer 1", "move 5 4", "line 7 3"}},
    // A mirror turns arcs round.
    {"MirroredCircleArc", Page("<g transform='translate(100 0) scale(-1 1)'><path d='M 10 25 A 15 15 0 0 0 40 25' "
                               "stroke='black'/></g>"),
     {"layer 1", "move 9 2.5", "arc 6 2.5 7.5 2.5 cw"}},
    // Without a viewBox user units are px, 96 to the inch.
    {"PixelsWithoutViewBox",
     "<svg xmlns='http://www.w3.org/2000/svg' width='192' height='96'><polyline points='0,0 96,0 96,48' "
     "stroke='black' fill='none'/></svg>",
     {"layer 1", "move 0 2.54", "line 2.54 2.54", "line 2.54 1.27"}},
    {"InchesWithViewBoxScale",
     "<svg xmlns='http://www.w3.org/2000/svg' width='2in' height='1in' viewBox='0 0 200 100'><polygon "
     "points='0,0 100,0 100,100' fill='green'/></svg>",
     {"layer 1", "move 0 2.54", "line 2.54 2.54", "line 2.54 0", "line 0 2.54"}},
    // The stroke colour names the layer, else the fill; the same colour is the same layer.
    {"LayersByColour",
     Page("<line x1='0' y1='0' x2='10' y2='0' stroke='red'/><line x1='0' y1='10' x2='10' y2='10' stroke='#00f'/>"
          "<g style='stroke:#f00'><line x1='0' y1='20' x2='10' y2='20'/></g>"
          "<rect x='0' y='30' width='10' height='10' style='fill:blue'/>"),
     {"layer 1", "move 0 5", "line 1 5", "layer 2", "move 0 4", "line 1 4", "layer 1", "move 0 3", "line 1 3",
      "layer 2", "move 0 2", "line 1 2", "line 1 1", "line 0 1", "line 0 2"}},
    // A style's paint outweighs the element's attribute, and an element's
    // attribute what it inherits; property names are case-blind. Styles
    // repeated alike come to the same.
    {"StylesAsEditorsWriteThem",
     Page("<path d='M0 0 H10' stroke='blue' style='fill:none;stroke:#f00;stroke-width:2'/>"
          "<path d='M0 10 H10' style='fill:none;stroke:#f00;stroke-width:2'/>"
          "<path d='M0 20 H10' style='FILL:none;Stroke:#00F'/>"
          "<g style='stroke:#00f;fill:none'><path d='M0 30 H10' stroke='red'/><path d='M0 40 H10'/></g>"),
     {"layer 1", "move 0 5", "line 1 5", "move 0 4", "line 1 4", "layer 2", "move 0 3", "line 1 3", "layer 1",
      "move 0 2", "line 1 2", "layer 2", "move 0 1", "line 1 1"}},
    // The outermost element's paint reaches what it holds.
    {"PaintOfTheRoot",
     "<svg xmlns='http://www.w3.org/2000/svg' width='100mm' height='50mm' viewBox='0 0 100 50' stroke='#112233' "
     "fill='none'><path d='M0 0 H10'/><path d='M0 10 H10' stroke='#112233'/><path d='M0 20 H10' stroke='red'/></svg>",
     {"layer 1", "move 0 5", "line 1 5", "move 0 4", "line 1 4", "layer 2", "move 0 3", "line 1 3"}},
};

class SvgGeometry : public ::testing::TestWithParam<SvgCase> {};

TEST_P(SvgGeometry, GivesTheHostCalls) {
  DesignCalls got = ReadDesignCalls("design.svg", GetParam().svg);
  EXPECT_EQ(got.error, "");
  EXPECT_EQ(got.calls, GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Svg, SvgGeometry, ::testing::ValuesIn(kGeometry),
                         [](const ::testing::TestParamInfo<SvgCase>& info) { return info.param.name; });

struct Point {
  double x, y;
};

// The line points of a flattened design (after the first move).
std::vector<Point> LinePoints(const Calls& calls) {
  std::vector<Point> points;
  for (const std::string& c : calls) {
    std::istringstream in(c);
    std::string op;
    Point p{};
    in >> op >> p.x >> p.y;
    if (op == "move" || op == "line") points.push_back(p);
    EXPECT_NE(op, "arc") << "a curve that is no circle's arc is drawn in lines";
  }
  return points;
}

// Every vertex and the middle of every line lie within the host's 0.025 mm
// (plus the 0.00005 cm the calls are rounded to) of the exact curve, whose
// distance from a point is given.
template <typename Distance>
void ExpectWithinTolerance(const std::vector<Point>& points, Distance distance) {
  ASSERT_GT(points.size(), 8u);
  for (std::size_t i = 1; i < points.size(); ++i) {
    Point a = points[i - 1], b = points[i];
    Point m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    EXPECT_LE(distance(b), 0.0001);
    EXPECT_LE(distance(m), 0.0025 + 0.0001) << "line " << i;
  }
}

TEST(SvgCurves, EllipseIsFlattenedWithinTheTolerance) {
  // An ellipse 4 x 2 cm around (5, 2.5) cm.
  DesignCalls got = ReadDesignCalls("e.svg", Page("<ellipse cx='50' cy='25' rx='20' ry='10' stroke='black'/>"));
  ASSERT_EQ(got.error, "");
  ExpectWithinTolerance(LinePoints(got.calls), [](Point p) {
    // Distance to the ellipse, by the closest of many points along it.
    double best = 1e9;
    for (int i = 0; i < 200000; ++i) {
      double t = 2 * M_PI * i / 200000;
      best = std::fmin(best, std::hypot(p.x - (5 + 2 * std::cos(t)), p.y - (2.5 + 1 * std::sin(t))));
    }
    return best;
  });
}

TEST(SvgCurves, CubicBezierIsFlattenedWithinTheTolerance) {
  DesignCalls got = ReadDesignCalls("c.svg", Page("<path d='M 0 50 C 0 0 100 0 100 50' stroke='black'/>"));
  ASSERT_EQ(got.error, "");
  // The curve in cm with y up: from (0,0) over control points (0,5), (10,5) to (10,0).
  ExpectWithinTolerance(LinePoints(got.calls), [](Point p) {
    double best = 1e9;
    for (int i = 0; i <= 200000; ++i) {
      double t = i / 200000.0, u = 1 - t;
      double x = 3 * u * t * t * 10 + t * t * t * 10;
      double y = 3 * u * u * t * 5 + 3 * u * t * t * 5;
      best = std::fmin(best, std::hypot(p.x - x, p.y - y));
    }
    return best;
  });
}

TEST(SvgCurves, CircleStretchedUnevenlyIsNoLongerAnArc) {
  DesignCalls got = ReadDesignCalls("s.svg", Page("<circle cx='10' cy='10' r='5' transform='scale(2 1)' stroke='red'/>"));
  ASSERT_EQ(got.error, "");
  EXPECT_GT(LinePoints(got.calls).size(), 20u);
}

TEST(SvgReader, SkipsTextImagesAndClipPathsWithOneNotice) {
  DesignCalls got = ReadDesignCalls(
      "n.svg", Page("<text x='0' y='10'>Sale</text><image href='x.png' width='5' height='5'/>"
                    "<clipPath id='c'><rect width='5' height='5'/></clipPath><text>more</text><use href='#c'/>"
                    "<rect width='5' height='5' fill='none' stroke='none'/><line x2='10' stroke='black'/>"));
  EXPECT_EQ(got.error, "");
  EXPECT_EQ(got.calls, (Calls{"layer 1", "move 0 5", "line 1 5"}));
  EXPECT_EQ(got.notice,
            "n.svg: skipped 5 text, image, clip path or use elements (convert text to paths first) and 1 shape neither "
            "stroked nor filled");
}

// What editors write around the outline: their attributes and style
// properties change nothing; uses draw what they name.
TEST(SvgReader, EditorsAttributesAndUses) {
  struct Case {
    const char* name;
    std::string svg;
    Calls calls;
  } cases[] = {
      {"attributes and properties that do not shape the outline",
       Page("<path d='M0 0 H10' stroke='red' aria-label='x' data-name='y' role='img' vector-effect='non-scaling-stroke' "
            "paint-order='stroke' focusable='false' tabindex='0' style='paint-order:stroke fill markers;"
            "-inkscape-font-specification:Sans Bold;line-height:1.25;font-variation-settings:normal;white-space:pre;"
            "mix-blend-mode:normal;isolation:auto;solid-color:#000;shape-inside:url(#a);text-decoration-color:#000'/>"),
       {"layer 1", "move 0 5", "line 1 5"}},
      {"a use of defs, offset", Page("<defs><path id='p' d='M0 0 H10' stroke='red'/></defs><use href='#p' x='10' y='5'/>"),
       {"layer 1", "move 1 4.5", "line 2 4.5"}},
      {"a symbol scaled to the use's size",
       Page("<symbol id='s' viewBox='0 0 10 10'><line x2='10' stroke='red'/></symbol>"
            "<use href='#s' width='20' height='20' transform='translate(0 10)'/>"),
       {"layer 1", "move 0 4", "line 2 4"}},
      {"a use's paint passes to what it draws",
       Page("<defs><line id='l' x2='10'/></defs><use href='#l' stroke='blue'/><use href='#l' y='10' stroke='red'/>"),
       {"layer 1", "move 0 5", "line 1 5", "layer 2", "move 0 4", "line 1 4"}},
      {"a use of a use", Page("<line id='a' x2='10' stroke='red'/><use id='b' href='#a' y='10'/><use href='#b' y='10'/>"),
       {"layer 1", "move 0 5", "line 1 5", "move 0 4", "line 1 4", "move 0 3", "line 1 3"}},
  };
  for (const Case& c : cases) {
    DesignCalls got = ReadDesignCalls("e.svg", c.svg);
    EXPECT_EQ(got.error, "") << c.name;
    EXPECT_EQ(got.calls, c.calls) << c.name;
  }
}

TEST(SvgReader, RefusesWhatWouldShapeTheOutlineUnread) {
  struct Case {
    std::string svg;
    std::string error;
  } cases[] = {
      {Page("<path d='M0 0 H10' stroke='red' style='transform:rotate(10deg)'/>"),
       "r.svg:3: SVG error: the style property \"transform\" is not read: give it as an attribute"},
      {Page("<path d='M0 0 H*' stroke='red' aria-label='x'/>"), "r.svg:3: SVG error: Invalid value"},
      {Page("<path d='M0 0 H10' stroke='red'/>\n<path d='M0 0 H10' stroke='#zz0'/>"),
       "r.svg:4: SVG error: Invalid value of SVG attribute (or property) \"stroke\": \"#zz0\""},
      {Page("<path d='M0 0 H10' style='Stroke:#zz0'/>"),
       "r.svg:3: SVG error: Invalid value of SVG attribute (or property) \"stroke\": \"#zz0\""},
      {Page("<g id='g'><line x2='10' stroke='red'/><use href='#g'/></g>"),
       "r.svg:3: SVG error: a <use> draws an element it is part of"},
      // Two groups that use each other.
      {Page("<defs><g id='a'><use href='#b'/></g><g id='b'><use href='#a'/></g></defs><use href='#a'/>"),
       "r.svg:3: SVG error: <use> elements nested more than 16 deep"},
      {Page("<line id='l' x2='10' stroke='red'/><use href='#l' x='1cm'/>"),
       "r.svg:3: SVG error: the x or y of a <use> is not a number in user units"},
  };
  for (const Case& c : cases) {
    DesignCalls got = ReadDesignCalls("r.svg", c.svg);
    EXPECT_EQ(got.error.substr(0, c.error.size()), c.error) << got.error;
  }
}

TEST(SvgReader, FoundByContentWithoutAnExtension) {
  DesignCalls got = ReadDesignCalls("design", Page("<line x2='10' stroke='black'/>"));
  EXPECT_EQ(got.calls, (Calls{"layer 1", "move 0 5", "line 1 5"}));
}

}  // namespace

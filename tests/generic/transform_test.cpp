// The world-to-plotter transform: settings read by SetPlotResol, origin and
// position rules, upper-left pages, the tangent angle and the reference
// positions.
#include <gtest/gtest.h>

#include <string>

#include "generic/direction_angle.h"
#include "frontend/plot_primitives.h"
#include "generic/plot_resolution.h"
#include "generic/transform.h"
#include "support/transform_fixture.h"

using transform_test::DeviceBase;

namespace {

// A device ini with the given lines after a plain [Setup] section.
std::string Ini(const std::string& lines) { return "[Setup]\nplottername=Plain\n" + lines + "\n"; }

// SetPlotResol reads the keys from the opened device, so Open has to come first. The state is
// returned by value, which lets a test examine it after the DeviceBase is gone.
TransformState LoadedWith(const std::string& lines, int resolution = 1000, int pounceOn = 0, int cut = 0,
                          int gap = 0) {
  DeviceBase base(Ini(lines));
  base.Open();
  SetPlotResol(resolution, pounceOn, cut, gap);
  return Transform();
}

// A resolution of 1016 is divided by 1000, giving 1.016 for all three axes when no scale key
// overrides it. The vector limits default to the largest int32_t, which amounts to no limit.
TEST(TransformSettings, DefaultsWithoutKeys) {
  TransformState t = LoadedWith("", 1016);
  EXPECT_DOUBLE_EQ(t.resolutionScale, 1.016);
  EXPECT_DOUBLE_EQ(t.scaleX, 1.016);
  EXPECT_DOUBLE_EQ(t.scaleY, 1.016);
  EXPECT_DOUBLE_EQ(t.scaleZ, 1.016);
  EXPECT_EQ(t.maxArcRadius, 99);
  EXPECT_EQ(t.maxZ, 100);
  EXPECT_EQ(t.matteOn, 0);
  EXPECT_EQ(t.matteLimit, 100);
  EXPECT_EQ(t.minArcLength, 3);
  EXPECT_FALSE(t.calculateW);
  EXPECT_EQ(t.maxVector, 2147483647);
  EXPECT_EQ(t.maxUpVector, 2147483647);
  EXPECT_TRUE(t.offsetFixed);
  EXPECT_EQ(t.baseX, 0);
  EXPECT_EQ(t.baseY, 0);
}

struct KeyCase {
  const char* lines;
  double scaleX, scaleY, scaleZ;
  int32_t maxVector, maxUpVector;
  bool calculateW;
  int matteOn;
};

class TransformKeys : public ::testing::TestWithParam<KeyCase> {};

// The resolution of 500 makes an axis without its own scale 0.5, so a value taken from a key
// stands out from one left at the default.
TEST_P(TransformKeys, ReadAsSpecified) {
  const KeyCase& c = GetParam();
  TransformState t = LoadedWith(c.lines, 500);
  EXPECT_DOUBLE_EQ(t.scaleX, c.scaleX);
  EXPECT_DOUBLE_EQ(t.scaleY, c.scaleY);
  EXPECT_DOUBLE_EQ(t.scaleZ, c.scaleZ);
  EXPECT_EQ(t.maxVector, c.maxVector);
  EXPECT_EQ(t.maxUpVector, c.maxUpVector);
  EXPECT_EQ(t.calculateW, c.calculateW);
  EXPECT_EQ(t.matteOn, c.matteOn);
}

// An empty first scale field keeps 0.5 for X, and Z keeps it unless a third field is given.
// MaxUpVector=0 takes over MaxVector's 4000, whereas MaxVector=0 means unlimited. CalculateW
// accepts "True" and "t" but not "yes".
INSTANTIATE_TEST_SUITE_P(
    Table, TransformKeys,
    ::testing::Values(
        KeyCase{"scale=1000,2000", 1.0, 2.0, 0.5, 2147483647, 2147483647, false, 0},
        KeyCase{"scale=1000,2000,40", 1.0, 2.0, 0.04, 2147483647, 2147483647, false, 0},
        KeyCase{"scale=,2000", 0.5, 2.0, 0.5, 2147483647, 2147483647, false, 0},
        KeyCase{"MaxVector=4000\nMaxUpVector=0", 0.5, 0.5, 0.5, 4000, 4000, false, 0},
        KeyCase{"MaxVector=4000\nMaxUpVector=8000", 0.5, 0.5, 0.5, 4000, 8000, false, 0},
        KeyCase{"MaxVector=0\nMaxUpVector=300", 0.5, 0.5, 0.5, 2147483647, 300, false, 0},
        KeyCase{"CalculateW=True", 0.5, 0.5, 0.5, 2147483647, 2147483647, true, 0},
        KeyCase{"CalculateW=t", 0.5, 0.5, 0.5, 2147483647, 2147483647, true, 0},
        KeyCase{"CalculateW=yes", 0.5, 0.5, 0.5, 2147483647, 2147483647, false, 0},
        KeyCase{"MatteCutLength=5", 0.5, 0.5, 0.5, 2147483647, 2147483647, false, 1}));

// Cut and gap are multiplied by the scale and rounded. A length of 0 is raised to 1, so a pounce
// stroke or gap never has zero length here.
TEST(TransformSettings, PounceLengthsInPlotterUnitsAtLeastOne) {
  TransformState t = LoadedWith("", 1016, 1, 100, 50);
  EXPECT_EQ(t.pounceOn, 1);
  EXPECT_EQ(t.pounceCut, 102);  // 101.6 rounded
  EXPECT_EQ(t.pounceGap, 51);   // 50.8 rounded
  t = LoadedWith("", 1000, 1, 0, 0);
  EXPECT_EQ(t.pounceCut, 1);
  EXPECT_EQ(t.pounceGap, 1);
}

struct DiameterCase {
  const char* lines;
  double factor;  // applied to the X scale
};

class WorkDiameter : public ::testing::TestWithParam<DiameterCase> {};

// MoveCDiameter is the one-based position of the diameter within the move line that the Cut key
// selects. The X scale is multiplied by the even point divided by that diameter, and Y has to stay
// at 1.
TEST_P(WorkDiameter, CorrectsOnlyTheXScale) {
  TransformState t = LoadedWith(GetParam().lines, 1000);
  EXPECT_DOUBLE_EQ(t.scaleX, GetParam().factor);
  EXPECT_DOUBLE_EQ(t.scaleY, 1.0);
}

// The even point is 2600 unless EvenScalePoint replaces it: 2600 / 5200 = 0.5, 2600 / 1300 = 2 and
// 3000 / 1000 = 3. Position 13 is refused even though the line has a thirteenth value, and a
// position past the end of the line also leaves the scale alone.
INSTANTIATE_TEST_SUITE_P(
    Table, WorkDiameter,
    ::testing::Values(
        // Cut 1 takes move2; its third value 5200 against the even point 2600.
        DiameterCase{"Cut=1\nmove2=1,2,5200,4\nmove1=1,2,1300\n[MoveControl]\nMoveCDiameter=3", 0.5},
        // Cut 0 takes move1.
        DiameterCase{"move1=1,2,1300\n[MoveControl]\nMoveCDiameter=3", 2.0},
        DiameterCase{"move1=1000\n[MoveControl]\nMoveCDiameter=1\nEvenScalePoint=3000", 3.0},
        // Off, out of range, or a diameter of at most 0.01.
        DiameterCase{"move1=1,2,1300", 1.0},
        DiameterCase{"move1=1,2,3,4,5,6,7,8,9,10,11,12,1300\n[MoveControl]\nMoveCDiameter=13", 1.0},
        DiameterCase{"move1=1,2,1300\n[MoveControl]\nMoveCDiameter=-2", 1.0},
        DiameterCase{"move1=1,2,10\n[MoveControl]\nMoveCDiameter=3", 1.0},
        DiameterCase{"move1=1,2\n[MoveControl]\nMoveCDiameter=3", 1.0}));

TEST(TransformOrigin, BaseOffsetIsFixedByTheFirstOrigin) {
  DeviceBase base(Ini(""));
  base.Open();
  SetPlotResol(1000, 0, 0, 0);
  SetWorldtoPlotterTrans(200, 100);
  EXPECT_EQ(Transform().originX, 200);  // after SetPlotResol the origin is simply (x, y)
  EXPECT_EQ(Transform().originY, 100);

  // The first origin after this call lands on (1000, 500), which fixes the base offset at (800,
  // 400). Later origins add that offset, so (300, 100) becomes (1100, 500).
  SetUpWorldtoPlotterTrans(1000, 500);
  SetWorldtoPlotterTrans(200, 100);
  EXPECT_EQ(Transform().originX, 1000);
  EXPECT_EQ(Transform().originY, 500);
  SetWorldtoPlotterTrans(300, 100);
  EXPECT_EQ(Transform().originX, 1100);
  EXPECT_EQ(Transform().originY, 500);
  EXPECT_DOUBLE_EQ(Transform().originXDbl, 1100);
  // This shifts the current origin by a difference, in both the integer and the double values:
  // 1100 - 100 = 1000 and 500 + 25 = 525.
  ModWorldtoPlotterTrans(-100, 25);
  EXPECT_EQ(Transform().originX, 1000);
  EXPECT_EQ(Transform().originY, 525);
  EXPECT_DOUBLE_EQ(Transform().originYDbl, 525);
}

// At 1016 the point (100, 50) becomes (101.6, 50.8). The integer fields hold 102 and 51, while the
// double fields keep the fractions.
TEST(TransformOrigin, PlotterOriginRoundsOnlyTheIntegerFamily) {
  DeviceBase base(Ini(""));
  base.Open();
  SetPlotResol(1016, 0, 0, 0);
  SetPlotterOrigin(100, 50);
  EXPECT_EQ(Transform().currentX, 102);
  EXPECT_EQ(Transform().currentY, 51);
  EXPECT_DOUBLE_EQ(Transform().currentXDbl, 101.6);
  EXPECT_DOUBLE_EQ(Transform().currentYDbl, 50.8);
  EXPECT_EQ(Transform().currentZ, 0);
}

// The page sizes come out in centimetres: 11811 / 1000 * 2.54 is about 30. Only the integer Y
// origin changes sign, and the double one stays at 400.
TEST(TransformOrigin, UpperLeftTurnsTheIntegerOriginOnly) {
  DeviceBase base(Ini(""));
  base.Open();
  SetPlotResol(1000, 0, 0, 0);
  SetWorldtoPlotterTrans(100, 400);
  DoUpperLeft(1, 11811, 7874);
  EXPECT_EQ(Transform().upperLeft, 1);
  EXPECT_NEAR(Transform().pageHeight, 30.0, 1e-4);
  EXPECT_NEAR(Transform().pageWidth, 20.0, 1e-4);
  EXPECT_EQ(Transform().originY, -400);
  EXPECT_DOUBLE_EQ(Transform().originYDbl, 400);
  // PageY measures from the opposite edge while upper-left is on, 30 - 5 = 25, and returns its
  // argument unchanged once it is off.
  EXPECT_NEAR(PageY(5.0), 25.0, 1e-4);
  DoUpperLeft(0, 11811, 7874);
  EXPECT_DOUBLE_EQ(PageY(5.0), 5.0);
}

// Adding one half and taking the floor sends ties upwards, so -2.5 gives -2 while -2.6 gives -3.
// Values beyond int32_t stop at its limits instead of overflowing in the conversion.
TEST(TransformRounding, NearestIsFloorOfHalfUpAndSaturates) {
  EXPECT_EQ(Nearest(2.5), 3);
  EXPECT_EQ(Nearest(-2.5), -2);
  EXPECT_EQ(Nearest(-2.6), -3);
  EXPECT_EQ(Nearest(1e12), 2147483647);
  EXPECT_EQ(Nearest(-1e12), -2147483647 - 1);
}

struct AngleCase {
  double x1, y1, x2, y2;
  int w;
};

class Angle : public ::testing::TestWithParam<AngleCase> {};

// The result -500 means no direction and lies outside the range of real angles. A step of (0.9,
// 0.9) still gives it although its length is about 1.27, so the axes are judged separately and not
// by distance. The step (0.5, 2) has an angle of 75.96 degrees, rounded to 76.
TEST_P(Angle, WholeDegreesOrNoDirection) {
  const AngleCase& c = GetParam();
  EXPECT_EQ(DirectionAngle(c.x1, c.y1, c.x2, c.y2), c.w);
}

INSTANTIATE_TEST_SUITE_P(Table, Angle,
                         ::testing::Values(AngleCase{0, 0, 0.4, 0.9, -500}, AngleCase{0, 0, -1, 0, 180},
                                           AngleCase{0, 0, 0, -1, -90}, AngleCase{0, 0, 1, 0, 0},
                                           AngleCase{0, 0, 0, 1, 90}, AngleCase{0, 0, 1, 1, 45},
                                           AngleCase{0, 0, -1, -1, -135}, AngleCase{5, 5, 5.5, 7, 76},
                                           AngleCase{10, 10, 10.9, 10.9, -500}));

struct PositionCase {
  int position;
  int32_t width, height;  // in: 7, 3
  int result;
};

class ReferencePosition : public ::testing::TestWithParam<PositionCase> {};

// Positions 1 to 9 run through three columns and three rows at zero, half and full size. Halving
// is integer division, so 7 gives 3 and 3 gives 1. Other positions return 0 and leave both sizes
// untouched; position 9 leaves them too, and only the return value tells the two apart.
TEST_P(ReferencePosition, GridReadRowByRow) {
  const PositionCase& c = GetParam();
  int32_t w = 7, h = 3;
  EXPECT_EQ(GetCoordinatesFromPosition(c.position, &w, &h), c.result);
  EXPECT_EQ(w, c.width);
  EXPECT_EQ(h, c.height);
}

INSTANTIATE_TEST_SUITE_P(Table, ReferencePosition,
                         ::testing::Values(PositionCase{1, 0, 0, 1}, PositionCase{2, 3, 0, 2},
                                           PositionCase{3, 7, 0, 3}, PositionCase{4, 0, 1, 4},
                                           PositionCase{5, 3, 1, 5}, PositionCase{6, 7, 1, 6},
                                           PositionCase{7, 0, 3, 7}, PositionCase{8, 3, 3, 8},
                                           PositionCase{9, 7, 3, 9}, PositionCase{0, 7, 3, 0},
                                           PositionCase{10, 7, 3, 0}, PositionCase{-1, 7, 3, 0}));

}  // namespace

#include "generic/transform.h"

#include <cmath>
#include <limits>

#include "generic/position_arithmetic.h"

TransformState& Transform() {
  static TransformState state;
  return state;
}

int32_t Nearest(double v) {
  double r = std::floor(v + 0.5);
  // Written as a negated comparison so that NaN, which fails every ordering test, also enters this
  // branch and becomes 0 instead of reaching the cast.
  if (!(r > std::numeric_limits<int32_t>::min())) {
    return std::isnan(r) ? 0 : std::numeric_limits<int32_t>::min();
  }
  if (r >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

int32_t NearestPosition(double v) {
  double r = std::floor(v + 0.5);
  if (r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()) {
    return static_cast<int32_t>(r);
  }
  int32_t saturated = 0;
  // An extreme 64-bit value stands in for the one that does not fit. NaN takes the negative side
  // here, but the return below turns it into 0.
  FitsPosition(r > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min(), &saturated);
  return std::isnan(r) ? 0 : saturated;
}

void SetUpWorldtoPlotterTrans(int32_t baseX, int32_t baseY) {
  TransformState& t = Transform();
  t.baseX = baseX;
  t.baseY = baseY;
  t.baseXDbl = baseX;
  t.baseYDbl = baseY;
  t.offsetFixed = false;
}

void SetWorldtoPlotterTrans(int32_t x, int32_t y) {
  TransformState& t = Transform();
  if (!t.offsetFixed) {
    // The first origin after a base offset lands on the base position; later
    // ones move by their difference from this first call.
    t.baseX = t.baseX - x;
    t.baseY = t.baseY - y;
    t.baseXDbl = t.baseXDbl - x;
    t.baseYDbl = t.baseYDbl - y;
    t.offsetFixed = true;
  }
  // With a base of 100, a first x of 30 makes baseX 70 and originX 100; a later x of 50 gives 120.
  t.originX = x + t.baseX;
  t.originY = y + t.baseY;
  t.originXDbl = x + t.baseXDbl;
  t.originYDbl = y + t.baseYDbl;
  t.originZ = 0;
  t.originZDbl = 0;
}

void ModWorldtoPlotterTrans(int32_t dx, int32_t dy) {
  TransformState& t = Transform();
  t.originX += dx;
  t.originY += dy;
  t.originXDbl += dx;
  t.originYDbl += dy;
}

void SetPlotterOrigin(int32_t x, int32_t y) {
  TransformState& t = Transform();
  t.currentX = Nearest(x * t.scaleX);
  t.currentY = Nearest(y * t.scaleY);
  t.currentZ = 0;
  t.currentXDbl = x * t.scaleX;
  t.currentYDbl = y * t.scaleY;
  t.currentZDbl = 0;
}

void ResetPlotterZ() {
  TransformState& t = Transform();
  t.currentZ = 0;
  t.currentZDbl = 0;
}

void DoUpperLeft(int32_t mode, int32_t pageHeight, int32_t pageWidth) {
  // Every call with mode 1 flips originY again, and SetWorldtoPlotterTrans overwrites it, so set
  // the origin first and call this once.
  TransformState& t = Transform();
  t.upperLeft = mode;
  t.pageHeight = pageHeight * kCmPerMil;
  t.pageWidth = pageWidth * kCmPerMil;
  // Only the integer family's origin turns with the page.
  if (mode == 1) t.originY = -t.originY;
}

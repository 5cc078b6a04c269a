/*
 * Turns two end points into a whole-degree heading: (10, 0) to (0, 10) gives 135.
 */
#include "generic/direction_angle.h"

#include <cmath>

int DirectionAngle(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1;
  double dy = y2 - y1;
  if (std::trunc(dx) == 0 && std::trunc(dy) == 0) return kNoDirection;
  double a = std::atan2(dy, dx) * 0.31831015504887655 * 180;
  return static_cast<int>(a > 0 ? a + 0.5 : a - 0.5);
}

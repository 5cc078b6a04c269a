#include "platform/ui/dashes.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/drawing.h"

namespace ui {

bool DrawDashedLine(HDC dc, POINT from, POINT to, uint32_t color, int dash) {
  double length = std::hypot(to.x - from.x, to.y - from.y);
  if (length < 1 || dash < 1) return DrawLine(dc, from, to, color);
  auto at = [&](double t) {
    return POINT{from.x + static_cast<int>(std::lround((to.x - from.x) * t / length)),
                 from.y + static_cast<int>(std::lround((to.y - from.y) * t / length))};
  };
  for (double t = 0; t < length; t += 2.0 * dash) {
    if (!DrawLine(dc, at(t), at(std::min(t + dash, length)), color)) return false;
  }
  return true;
}

}  // namespace ui

#include "frontend/plot_primitives.h"

#include "generic/null_argument.h"
#include "generic/default_handlers.h"
#include "generic/direction_angle.h"
#include "frontend/sendxy.h"
#include "generic/transform.h"

namespace {

bool lastWasMove = false;

enum class Family { kInteger, kDouble };

// Common body of the four move and line handlers.
int PlotTo(Family family, bool isMove, double x, double y) {
  lastWasMove = isMove;
  double X = x * kMilsPerCm;
  double Y = PageY(y) * kMilsPerCm;
  int32_t w = 0;
  if (Transform().calculateW) {
    w = AngleToward(family == Family::kDouble, X, Y);
    if (w == kNoDirection) return kNoDirection;
  }
  int32_t type = isMove ? 0 : 1;
  if (family == Family::kDouble) {
    sendxyDbl(X, Y, w, type);
    return 0;
  }
  return sendxy(X, Y, w, type);
}

}  // namespace

bool LastPrimitiveWasMove() { return lastWasMove; }
void SetLastPrimitiveWasMove(bool value) { lastWasMove = value; }

double PageY(double y) {
  const TransformState& t = Transform();
  return t.upperLeft == 1 ? t.pageHeight - y : y;
}

int DEV_DefPlotMoveTo(double* x, double* y) {
  if (NullArgument("DEV_DefPlotMoveTo", {x, y})) return 0;
  return PlotTo(Family::kInteger, true, *x, *y);
}
int DEV_DefPlotMoveToDbl(double* x, double* y) {
  if (NullArgument("DEV_DefPlotMoveToDbl", {x, y})) return 0;
  return PlotTo(Family::kDouble, true, *x, *y);
}
int DEV_DefPlotLineTo(double* x, double* y) {
  if (NullArgument("DEV_DefPlotLineTo", {x, y})) return 0;
  return PlotTo(Family::kInteger, false, *x, *y);
}
int DEV_DefPlotLineToDbl(double* x, double* y) {
  if (NullArgument("DEV_DefPlotLineToDbl", {x, y})) return 0;
  return PlotTo(Family::kDouble, false, *x, *y);
}

int GetCoordinatesFromPosition(int32_t position, int32_t* width, int32_t* height) {
  if (NullArgument("GetCoordinatesFromPosition", {width, height})) return 0;
  if (position < 1 || position > 9) return 0;
  int column = (position - 1) % 3;  // 0 left, 1 middle, 2 right
  int row = (position - 1) / 3;     // 0 top, 1 middle, 2 bottom
  int32_t w = *width;
  int32_t h = *height;
  *width = column == 0 ? 0 : column == 1 ? w / 2 : w;
  *height = row == 0 ? 0 : row == 1 ? h / 2 : h;
  return position;
}

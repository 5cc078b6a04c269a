// 3-D move to: the world primitive of the generic driver for 3-D moves, with
// Z capped at MaxZ (millimetres). Declared in generic/default_handlers.h.
#include <algorithm>

#include "generic/default_handlers.h"
#include "generic/null_argument.h"
#include "frontend/plot_primitives.h"
#include "frontend/sendxy.h"
#include "generic/transform.h"

namespace {

// Z in cm, at most MaxZ × 0.1.
double CappedZ(double z) { return std::min(z, Transform().maxZ * 0.1); }

}  // namespace

int DEV_DefPlot3dTo(double* x, double* y, double* z) {
  if (NullArgument("DEV_DefPlot3dTo", {x, y, z})) return 0;
  SetLastPrimitiveWasMove(false);
  double Y = PageY(*y);
  double Z = CappedZ(*z);
  return sendxyz(Nearest(*x * kMilsPerCm), Nearest(Y * kMilsPerCm), Nearest(Z * kMilsPerCm));
}

int DEV_DefPlot3dToDbl(double* x, double* y, double* z) {
  if (NullArgument("DEV_DefPlot3dToDbl", {x, y, z})) return 0;
  SetLastPrimitiveWasMove(false);
  double Y = PageY(*y);
  double Z = CappedZ(*z);
  sendxyzDbl(*x * kMilsPerCm, Y * kMilsPerCm, Z * kMilsPerCm);
  return 0;
}

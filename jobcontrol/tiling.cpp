#include "jobcontrol/tiling.h"

#include <limits>

#include "tesout/job.h"
#include "transport/current_record.h"
#include "frontend/movement.h"
#include "generic/null_argument.h"
#include "generic/device_settings.h"
#include "frontend/sendxy.h"
#include "generic/transform.h"
#include "host/host.h"

namespace {

int32_t Saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

void LiftedTo(int32_t x, int32_t y) { sendxyNoW(x, y, 0); }
void CutTo(int32_t x, int32_t y) { sendxyNoW(x, y, 1); }

double ResolutionScale() {
  double scale = Transform().resolutionScale;
  // An unset scale of 0 would turn every scaled move into no move, so it counts as 1.
  return scale == 0 ? 1.0 : scale;
}

// A lifted Y move straight to the movement primitive, outside the
// transform's position keeping.
void LiftedYMove(double mils) {
  double dy = mils * ResolutionScale();
  if (IsModeDouble()) {
    DEV_MovePlotterDbl(0, dy, 0, 0);
  } else {
    DEV_MovePlotterlong(0, Saturate(static_cast<int64_t>(dy)), 0, 0);
  }
}

}  // namespace

void StartStrip(int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t offsetY, int32_t offsetX) {
  SetPlotterOrigin(0, 0);
  SetWorldtoPlotterTrans(x - offsetX, y - offsetY);
}

void MoveUpColumn(int32_t x, int32_t y, int32_t, int32_t y2, int32_t, int32_t gap) {
  // With y 0, y2 5000 and gap 250 the translation changes by -5250 in Y, and the move below
  // already uses it.
  ModWorldtoPlotterTrans(0, y - y2 - gap);
  LiftedTo(x, y);
}

// The four cuts run round the tile, each ending at the corner where the next begins, so
// neighbouring cuts need no real travel between them. With rows 2 and columns 1, row 0 cuts just
// its y2 edge and row 1 just its y1 edge.
void CutEdges(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t, int32_t row, int32_t column, int32_t rows,
              int32_t columns, int32_t cutHorizontal, int32_t cutVertical) {
  // Only edges shared with a neighbouring tile; the job's outer edges stay.
  if (cutHorizontal == 1 && row > 0) {
    LiftedTo(x2, y1);
    CutTo(x1, y1);
  }
  if (cutVertical == 1 && column > 0) {
    LiftedTo(x1, y1);
    CutTo(x1, y2);
  }
  if (cutHorizontal == 1 && row < rows - 1) {
    LiftedTo(x1, y2);
    CutTo(x2, y2);
  }
  if (cutVertical == 1 && column < columns - 1) {
    LiftedTo(x2, y2);
    CutTo(x2, y1);
  }
  LiftedTo(x2, y1);
}

void MovetoBotAndTile(const int32_t* strip, int32_t x, int32_t y, int32_t xExtra, int32_t, int32_t,
                      int32_t resolution, int32_t offsetX, int32_t offsetY, int32_t advanceExtra) {
  if (NullArgument("MovetoBotAndTile", {strip})) return;
  SetWorldtoPlotterTrans(x - offsetX, y - offsetY);
  int32_t endX = strip[kStripEndXField];
  LiftedTo(endX + xExtra, y);
  int64_t length = static_cast<int64_t>(endX) + xExtra + advanceExtra - x;
  int64_t product = 0;
  // The sum of 32-bit values times a 32-bit resolution can exceed 64 bits; the product is then
  // pinned to the limit with the right sign. An end X of 10000, extra 500, x 0 and resolution 1016
  // give 10668.
  if (__builtin_mul_overflow(length, static_cast<int64_t>(resolution), &product)) {
    product = (length < 0) != (resolution < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  }
  DEV_tile_plotter(Saturate(product / 1000));
  if (ReadDeviceInt("setup", "YMOVE AFTER TILING") == 1) LiftedYMove(strip[kStripYDistanceField]);
}

void MoveToBottom(const int32_t* strip) {
  if (NullArgument("MoveToBottom", {strip})) return;
  LiftedYMove(-static_cast<double>(strip[kStripYDistanceField]));
  SetPlotterOrigin(0, 0);
}

void SetPlotPoint(double dx, double dy, double dz) {
  NcPosition& nc = NextRecordStart();
  nc.x += dx;
  nc.y += dy;
  nc.z += dz;
}

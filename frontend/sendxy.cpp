#include "frontend/sendxy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "tesout/job.h"
#include "frontend/movement.h"
#include "generic/position_arithmetic.h"
#include "generic/direction_angle.h"
#include "frontend/pounce.h"
#include "generic/transform.h"

namespace {

constexpr int32_t kNoLimit = std::numeric_limits<int32_t>::max();

int32_t Saturate(int64_t v) {
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// The per-axis limit for a move type; a setting that is not positive means
// no limit (a limit of 0 or less could not split a move).
int32_t SplitLimit(int32_t type) {
  const TransformState& t = Transform();
  int32_t limit = type == 0 ? t.maxUpVector : t.maxVector;
  return limit > 0 ? limit : kNoLimit;
}

bool IsLiftedType(int32_t type) { return type == 0 || type == 3 || type == 4; }

bool QualifiesForMatte(int32_t type, double dx, double dy) {
  const TransformState& t = Transform();
  // Signed comparisons: only cuts towards positive X or Y are matte-cut.
  return t.matteOn && type == 1 && (dx > t.matteLimit || dy > t.matteLimit);
}

// The movement primitive of each family.
int MoveBy(int32_t dx, int32_t dy, int32_t w, int32_t pen) { return DEV_MovePlotterlong(dx, dy, w, pen); }
int MoveBy(double dx, double dy, int32_t w, int32_t pen) { return DEV_MovePlotterDbl(dx, dy, w, pen); }

// Lifted to the middle, cut back to the start, lifted to the middle again,
// cut to the end: a long cut made from the middle outwards (the integer
// family's middle truncated towards zero).
template <typename T>
int SendMatte(T dx, T dy, int32_t w) {
  T hx = dx / 2;
  T hy = dy / 2;
  MoveBy(hx, hy, w, 0);
  MoveBy(-hx, -hy, w, 1);
  MoveBy(hx, hy, w, 0);
  return MoveBy(dx - hx, dy - hy, w, 1);
}

// n = max(|dx|, |dy|) / limit + 1 moves: n − 1 equal truncated steps and a
// last move with the remainder, so no unit is lost.
int SendSplit(int32_t dx, int32_t dy, int32_t w, int32_t type) {
  int64_t limit = SplitLimit(type);
  int64_t ax = std::llabs(static_cast<int64_t>(dx));
  int64_t ay = std::llabs(static_cast<int64_t>(dy));
  if (ax <= limit && ay <= limit) return DEV_MovePlotterlong(dx, dy, w, type);
  int64_t n = std::max(ax, ay) / limit + 1;
  int32_t sx = static_cast<int32_t>(dx / n);
  int32_t sy = static_cast<int32_t>(dy / n);
  for (int64_t i = 1; i < n; ++i) DEV_MovePlotterlong(sx, sy, w, type);
  return DEV_MovePlotterlong(Saturate(dx - (n - 1) * sx), Saturate(dy - (n - 1) * sy), w, type);
}

// The double family's split differs: q = max(|dx|, |dy|) / limit + 1
// untruncated; whole q gives q equal moves, otherwise the last move is the
// shorter rest.
int SendSplit(double dx, double dy, int32_t w, int32_t type) {
  double limit = SplitLimit(type);
  if (std::fabs(dx) <= limit && std::fabs(dy) <= limit) return DEV_MovePlotterDbl(dx, dy, w, type);
  double q = std::max(std::fabs(dx), std::fabs(dy)) / limit + 1;
  double sx = dx / q;
  double sy = dy / q;
  int64_t k = 1;
  DEV_MovePlotterDbl(sx, sy, w, type);
  while (q - (k - 1) > 2) {
    ++k;
    DEV_MovePlotterDbl(sx, sy, w, type);
  }
  return DEV_MovePlotterDbl(dx - k * sx, dy - k * sy, w, type);
}

int Pounce(int32_t dx, int32_t dy, int32_t w) { return do_pounce(dx, dy, w); }
int Pounce(double dx, double dy, int32_t w) { return do_pounceDbl(dx, dy, w); }

// A relative move of either family, shaped: matte cutting, the W of a
// lifted move, pounce, vector splitting.
template <typename T>
int SendShaped(T dx, T dy, int32_t w, int32_t type) {
  const TransformState& t = Transform();
  if (QualifiesForMatte(type, dx, dy)) return SendMatte(dx, dy, w);
  if (IsLiftedType(type) && t.calculateW) w = DirectionAngle(0, 0, dx, dy);
  type = NormalisedMoveType(type);
  if (t.pounceOn) {
    if (type != 0) return Pounce(dx, dy, w);
    RestartPounce();
  }
  return SendSplit(dx, dy, w, type);
}

}  // namespace

int32_t NormalisedMoveType(int32_t type) {
  if (IsLiftedType(type)) return 0;
  if (type == 8) return 8;
  return 1;
}

int sendxy(double x, double y, int32_t w, int32_t type) {
  TransformState& t = Transform();
  int32_t nx = NearestPosition((x - t.originX) * t.scaleX);
  int32_t ny = NearestPosition((y - t.originY) * t.scaleY);
  int32_t dx = 0, dy = 0;
  FitsPosition(static_cast<int64_t>(nx) - t.currentX, &dx);
  FitsPosition(static_cast<int64_t>(ny) - t.currentY, &dy);
  t.currentX = nx;
  t.currentY = ny;
  return SendShaped(dx, dy, w, type);
}

int sendxyDbl(double x, double y, int32_t w, int32_t type) {
  TransformState& t = Transform();
  double dx = (x - t.originXDbl) * t.scaleX - t.currentXDbl;
  double dy = (y - t.originYDbl) * t.scaleY - t.currentYDbl;
  t.currentXDbl += dx;
  t.currentYDbl += dy;
  return SendShaped(dx, dy, w, type);
}

int AngleToward(bool dbl, double x, double y) {
  const TransformState& t = Transform();
  if (dbl) {
    return DirectionAngle(0, 0, (x - t.originXDbl) * t.scaleX - t.currentXDbl,
                          (y - t.originYDbl) * t.scaleY - t.currentYDbl);
  }
  return DirectionAngle(0, 0, (x - t.originX) * t.scaleX - t.currentX, (y - t.originY) * t.scaleY - t.currentY);
}

int sendxyNoW(int32_t x, int32_t y, int32_t type) {
  bool dbl = IsModeDouble() != 0;
  int32_t w = 0;
  if (Transform().calculateW) {
    w = AngleToward(dbl, x, y);
    if (w == kNoDirection) return kNoDirection;
  }
  return dbl ? sendxyDbl(x, y, w, type) : sendxy(x, y, w, type);
}

int sendxyz(int32_t x, int32_t y, int32_t z) {
  TransformState& t = Transform();
  int32_t nx = NearestPosition((static_cast<double>(x) - t.originX) * t.scaleX);
  int32_t ny = NearestPosition((static_cast<double>(y) - t.originY) * t.scaleY);
  int32_t nz = NearestPosition((static_cast<double>(z) - t.originZ) * t.scaleZ);
  int32_t dx = 0, dy = 0, dz = 0;
  FitsPosition(static_cast<int64_t>(nx) - t.currentX, &dx);
  FitsPosition(static_cast<int64_t>(ny) - t.currentY, &dy);
  FitsPosition(static_cast<int64_t>(nz) - t.currentZ, &dz);
  t.currentX = nx;
  t.currentY = ny;
  t.currentZ = nz;
  return DEV_Move3d(dx, dy, dz, 0);
}

int sendxyzDbl(double x, double y, double z) {
  TransformState& t = Transform();
  double dx = (x - t.originXDbl) * t.scaleX - t.currentXDbl;
  double dy = (y - t.originYDbl) * t.scaleY - t.currentYDbl;
  double dz = (z - t.originZDbl) * t.scaleZ - t.currentZDbl;
  t.currentXDbl += dx;
  t.currentYDbl += dy;
  t.currentZDbl += dz;
  return DEV_Move3dDbl(dx, dy, dz, 0.0);
}

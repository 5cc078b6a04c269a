#include "frontend/pounce.h"

#include <cmath>

#include "frontend/movement.h"
#include "frontend/sendxy.h"
#include "generic/transform.h"

void RestartPounce() {
  TransformState& t = Transform();
  t.pouncePhase = 0;
  t.pounceRemaining = t.pounceCut;
  t.pounceRemainingDbl = t.pounceCut;
}

namespace {

// After a segment: a cut is followed by a gap and a gap by a cut.
void NextSegment(TransformState& t) {
  if (t.pouncePhase == 1) {
    t.pouncePhase = 0;
    t.pounceRemaining = t.pounceCut;
    t.pounceRemainingDbl = t.pounceCut;
  } else {
    t.pouncePhase = 1;
    t.pounceRemaining = t.pounceGap;
    t.pounceRemainingDbl = t.pounceGap;
  }
}

int32_t SegmentPen(const TransformState& t) { return t.pouncePhase == 1 ? 0 : 1; }

}  // namespace

int do_pounce(int32_t dx, int32_t dy, int32_t w) {
  TransformState& t = Transform();
  double length = std::hypot(dx, dy);
  if (t.pounceRemaining <= 0) {
    t.pouncePhase = 0;
    t.pounceRemaining = t.pounceCut;
  }
  // Segments of one unit along a diagonal truncate to nothing; when a cut
  // and the gap after it both make no progress the pattern cannot go on, and
  // the rest is sent whole instead of looping for ever.
  int idleSegments = 0;
  while (static_cast<int64_t>(length) >= t.pounceRemaining && idleSegments < 2) {
    int32_t sx = static_cast<int32_t>(t.pounceRemaining * static_cast<double>(dx) / length);
    int32_t sy = static_cast<int32_t>(t.pounceRemaining * static_cast<double>(dy) / length);
    idleSegments = (sx == 0 && sy == 0) ? idleSegments + 1 : 0;
    dx -= sx;
    dy -= sy;
    length = std::hypot(dx, dy);
    DEV_MovePlotterlong(sx, sy, w, SegmentPen(t));
    NextSegment(t);
  }
  int result = DEV_MovePlotterlong(dx, dy, w, SegmentPen(t));
  t.pounceRemaining -= static_cast<int32_t>(std::hypot(dx, dy));
  return result;
}

int do_pounceDbl(double dx, double dy, int32_t w) {
  TransformState& t = Transform();
  double length = std::hypot(dx, dy);
  if (!(t.pounceRemainingDbl > 0)) {
    t.pouncePhase = 0;
    t.pounceRemainingDbl = t.pounceCut;
  }
  while (length >= t.pounceRemainingDbl) {
    double sx = t.pounceRemainingDbl * dx / length;
    double sy = t.pounceRemainingDbl * dy / length;
    dx -= sx;
    dy -= sy;
    length = std::hypot(dx, dy);
    DEV_MovePlotterDbl(sx, sy, w, SegmentPen(t));
    NextSegment(t);
  }
  int result = DEV_MovePlotterDbl(dx, dy, w, SegmentPen(t));
  t.pounceRemainingDbl -= std::hypot(dx, dy);
  return result;
}

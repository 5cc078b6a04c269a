#include "ncmanager/record_check.h"

#include <cmath>
#include <cstring>

namespace {

bool Sane(double v, double most) { return std::isfinite(v) && std::fabs(v) <= most; }

// The fields are tested whatever the kind, so even a plain command must hold finite, in-range
// values in its unused coordinates.
bool NumbersSane(const NcCommandRecord& r) {
  const double coordinates[] = {r.StartX,  r.StartY,  r.StartZ, r.EndX, r.EndY,   r.EndZ,
                                r.MoveValue, r.CenterX, r.CenterY, r.MidX, r.MidY, r.Radius};
  for (double v : coordinates) {
    if (!Sane(v, kMostCoordinate)) return false;
  }
  return Sane(r.Sweep, kMostSweep);
}

}  // namespace

bool IsKnownKind(int32_t kind) { return kind >= kNcLine3d && kind <= kNcRelArc; }
bool IsGeometric(int32_t kind) { return kind == kNcLine || kind == kNcLine3d || IsArc(kind); }
bool IsArc(int32_t kind) { return kind >= kNcArcCCW && kind <= kNcRelArc; }

RecordFault CheckRecord(const NcCommandRecord& record) {
  if (!IsKnownKind(record.Kind)) return RecordFault::kUnknownKind;
  // The zero may stand anywhere in the field, its last byte included: a label of 9 characters
  // passes, one of 10 does not.
  if (memchr(record.Label, '\0', sizeof record.Label) == nullptr ||
      memchr(record.Text, '\0', sizeof record.Text) == nullptr) {
    return RecordFault::kUnterminated;
  }
  if (!NumbersSane(record)) return RecordFault::kBadNumber;
  return RecordFault::kNone;
}

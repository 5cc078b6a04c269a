#include "frontend/plot_arc.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "generic/null_argument.h"
#include "generic/default_handlers.h"
#include "frontend/movement.h"
#include "generic/position_arithmetic.h"
#include "frontend/plot_primitives.h"
#include "generic/transform.h"

namespace {

// A difference of positions beyond 32 bits saturates and stops the job.
int32_t Saturate(int64_t v) {
  int32_t out = 0;
  FitsPosition(v, &out);
  return out;
}

// Upper-left pages: every Y from the top, and the direction reversed.
HostArcRecord OnPage(const HostArcRecord& arc) {
  HostArcRecord a = arc;
  if (Transform().upperLeft == 1) {
    a.StartY = PageY(a.StartY);
    a.EndY = PageY(a.EndY);
    a.CenterY = PageY(a.CenterY);
    a.MidY = PageY(a.MidY);
    a.Sweep = -a.Sweep;
  }
  return a;
}

// The integer family: offsets rounded to whole plotter units from the
// rounded absolute position, saturated at 32 bits.
struct IntegerArc {
  using Record = ArcRecord;
  static int32_t Plotter(double cm, double origin, double scale) {
    return NearestPosition((cm * kMilsPerCm - origin) * scale);
  }
  static int32_t OffsetX(double cm) {
    const TransformState& t = Transform();
    return Saturate(static_cast<int64_t>(Plotter(cm, t.originX, t.scaleX)) - t.currentX);
  }
  static int32_t OffsetY(double cm) {
    const TransformState& t = Transform();
    return Saturate(static_cast<int64_t>(Plotter(cm, t.originY, t.scaleY)) - t.currentY);
  }
  static int32_t Units(double v) { return NearestPosition(v); }
  static int32_t& CurrentX() { return Transform().currentX; }
  static int32_t& CurrentY() { return Transform().currentY; }
  static int32_t Advance(int32_t position, int32_t offset) { return Saturate(static_cast<int64_t>(position) + offset); }
  static int MoveTo(double* x, double* y) { return DEV_DefPlotMoveTo(x, y); }
  static int Send(Record* record) { return DEV_SendArc(record, 0); }
};

// The double family: exact offsets from the family's own position.
struct DoubleArc {
  using Record = ArcRecordDbl;
  static double OffsetX(double cm) {
    const TransformState& t = Transform();
    return (cm * kMilsPerCm - t.originXDbl) * t.scaleX - t.currentXDbl;
  }
  static double OffsetY(double cm) {
    const TransformState& t = Transform();
    return (cm * kMilsPerCm - t.originYDbl) * t.scaleY - t.currentYDbl;
  }
  static double Units(double v) { return v; }
  static double& CurrentX() { return Transform().currentXDbl; }
  static double& CurrentY() { return Transform().currentYDbl; }
  static double Advance(double position, double offset) { return position + offset; }
  static int MoveTo(double* x, double* y) { return DEV_DefPlotMoveToDbl(x, y); }
  static int Send(Record* record) { return DEV_SendArcDbl(record, 0); }
};

bool TooLarge(const HostArcRecord& arc) { return std::fabs(arc.Radius) > Transform().maxArcRadius; }

bool TooShort(double endX, double endY) {
  int32_t limit = Transform().minArcLength;
  return std::fabs(endX) < limit && std::fabs(endY) < limit;
}

template <typename Family>
typename Family::Record BuildRecord(const HostArcRecord& arc) {
  HostArcRecord a = OnPage(arc);
  typename Family::Record r{};
  r.StartX = Family::OffsetX(a.StartX);
  r.StartY = Family::OffsetY(a.StartY);
  r.EndX = Family::OffsetX(a.EndX);
  r.EndY = Family::OffsetY(a.EndY);
  r.CenterX = Family::OffsetX(a.CenterX);
  r.CenterY = Family::OffsetY(a.CenterY);
  r.MidX = Family::OffsetX(a.MidX);
  r.MidY = Family::OffsetY(a.MidY);
  r.Radius = Family::Units(Transform().scaleX * a.Radius * kMilsPerCm);
  r.Sweep = a.Sweep;
  return r;
}

// The arc primitive of either family: a pending move first, then the arc
// unless it is too large or too short; the position follows a sent arc.
template <typename Family>
int PlotArcTo(const char* name, HostArcRecord* arc) {
  if (NullArgument(name, {arc})) return 0;
  HostArcRecord a = *arc;
  if (LastPrimitiveWasMove()) Family::MoveTo(&a.StartX, &a.StartY);
  if (TooLarge(a)) return 0;
  typename Family::Record record = BuildRecord<Family>(a);
  if (TooShort(record.EndX, record.EndY)) return 0;
  SetLastPrimitiveWasMove(false);
  auto endX = Family::Advance(Family::CurrentX(), record.EndX);
  auto endY = Family::Advance(Family::CurrentY(), record.EndY);
  int result = Family::Send(&record);
  if (result != 0) {
    Family::CurrentX() = endX;
    Family::CurrentY() = endY;
  }
  return result;
}

}  // namespace

ArcRecord BuildArcRecord(const HostArcRecord& arc) { return BuildRecord<IntegerArc>(arc); }
ArcRecordDbl BuildArcRecordDbl(const HostArcRecord& arc) { return BuildRecord<DoubleArc>(arc); }

int DEV_DefPlotArcTo(HostArcRecord* arc) { return PlotArcTo<IntegerArc>("DEV_DefPlotArcTo", arc); }
int DEV_DefPlotArcToDbl(HostArcRecord* arc) { return PlotArcTo<DoubleArc>("DEV_DefPlotArcToDbl", arc); }

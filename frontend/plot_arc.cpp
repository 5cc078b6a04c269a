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

// Absolute plotter position of a point in cm, integer family.
int32_t PlotterX(double cm) {
  const TransformState& t = Transform();
  return NearestPosition((cm * kMilsPerCm - t.originX) * t.scaleX);
}
int32_t PlotterY(double cm) {
  const TransformState& t = Transform();
  return NearestPosition((cm * kMilsPerCm - t.originY) * t.scaleY);
}
int32_t OffsetX(double cm) { return Saturate(static_cast<int64_t>(PlotterX(cm)) - Transform().currentX); }
int32_t OffsetY(double cm) { return Saturate(static_cast<int64_t>(PlotterY(cm)) - Transform().currentY); }

double OffsetXDbl(double cm) {
  const TransformState& t = Transform();
  return (cm * kMilsPerCm - t.originXDbl) * t.scaleX - t.currentXDbl;
}
double OffsetYDbl(double cm) {
  const TransformState& t = Transform();
  return (cm * kMilsPerCm - t.originYDbl) * t.scaleY - t.currentYDbl;
}

bool TooLarge(const HostArcRecord& arc) { return std::fabs(arc.Radius) > Transform().maxArcRadius; }

bool TooShort(double endX, double endY) {
  int32_t limit = Transform().minArcLength;
  return std::fabs(endX) < limit && std::fabs(endY) < limit;
}

// What the two coordinate families differ in; the arc handler below is the
// same for both.
struct LongFamily {
  using Record = ArcRecord;
  using Position = int32_t;
  static constexpr const char* kName = "DEV_DefPlotArcTo";
  static Position X(double cm) { return OffsetX(cm); }
  static Position Y(double cm) { return OffsetY(cm); }
  static Position Radius(double plotter) { return NearestPosition(plotter); }
  static Position& CurrentX() { return Transform().currentX; }
  static Position& CurrentY() { return Transform().currentY; }
  static Position Advance(Position from, Position by) { return Saturate(static_cast<int64_t>(from) + by); }
  static void MoveTo(double* x, double* y) { DEV_DefPlotMoveTo(x, y); }
  static int Send(Record* record) { return DEV_SendArc(record, 0); }
};

struct DoubleFamily {
  using Record = ArcRecordDbl;
  using Position = double;
  static constexpr const char* kName = "DEV_DefPlotArcToDbl";
  static Position X(double cm) { return OffsetXDbl(cm); }
  static Position Y(double cm) { return OffsetYDbl(cm); }
  static Position Radius(double plotter) { return plotter; }
  static Position& CurrentX() { return Transform().currentXDbl; }
  static Position& CurrentY() { return Transform().currentYDbl; }
  static Position Advance(Position from, Position by) { return from + by; }
  static void MoveTo(double* x, double* y) { DEV_DefPlotMoveToDbl(x, y); }
  static int Send(Record* record) { return DEV_SendArcDbl(record, 0); }
};

template <typename Family>
typename Family::Record BuildRecord(const HostArcRecord& arc) {
  HostArcRecord a = OnPage(arc);
  typename Family::Record r{};
  r.StartX = Family::X(a.StartX);
  r.StartY = Family::Y(a.StartY);
  r.EndX = Family::X(a.EndX);
  r.EndY = Family::Y(a.EndY);
  r.CenterX = Family::X(a.CenterX);
  r.CenterY = Family::Y(a.CenterY);
  r.MidX = Family::X(a.MidX);
  r.MidY = Family::Y(a.MidY);
  r.Radius = Family::Radius(Transform().scaleX * a.Radius * kMilsPerCm);
  r.Sweep = a.Sweep;
  return r;
}

template <typename Family>
int PlotArcTo(HostArcRecord* arc) {
  if (NullArgument(Family::kName, {arc})) return 0;
  HostArcRecord a = *arc;
  if (LastPrimitiveWasMove()) Family::MoveTo(&a.StartX, &a.StartY);
  if (TooLarge(a)) return 0;
  typename Family::Record record = BuildRecord<Family>(a);
  if (TooShort(record.EndX, record.EndY)) return 0;
  SetLastPrimitiveWasMove(false);
  typename Family::Position endX = Family::Advance(Family::CurrentX(), record.EndX);
  typename Family::Position endY = Family::Advance(Family::CurrentY(), record.EndY);
  int result = Family::Send(&record);
  if (result != 0) {
    Family::CurrentX() = endX;
    Family::CurrentY() = endY;
  }
  return result;
}

}  // namespace

ArcRecord BuildArcRecord(const HostArcRecord& arc) { return BuildRecord<LongFamily>(arc); }

ArcRecordDbl BuildArcRecordDbl(const HostArcRecord& arc) { return BuildRecord<DoubleFamily>(arc); }

int DEV_DefPlotArcTo(HostArcRecord* arc) { return PlotArcTo<LongFamily>(arc); }

int DEV_DefPlotArcToDbl(HostArcRecord* arc) { return PlotArcTo<DoubleFamily>(arc); }

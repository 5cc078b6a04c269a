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

}  // namespace

ArcRecord BuildArcRecord(const HostArcRecord& arc) {
  HostArcRecord a = OnPage(arc);
  ArcRecord r{};
  r.StartX = OffsetX(a.StartX);
  r.StartY = OffsetY(a.StartY);
  r.EndX = OffsetX(a.EndX);
  r.EndY = OffsetY(a.EndY);
  r.CenterX = OffsetX(a.CenterX);
  r.CenterY = OffsetY(a.CenterY);
  r.MidX = OffsetX(a.MidX);
  r.MidY = OffsetY(a.MidY);
  r.Radius = NearestPosition(Transform().scaleX * a.Radius * kMilsPerCm);
  r.Sweep = a.Sweep;
  return r;
}

ArcRecordDbl BuildArcRecordDbl(const HostArcRecord& arc) {
  HostArcRecord a = OnPage(arc);
  ArcRecordDbl r{};
  r.StartX = OffsetXDbl(a.StartX);
  r.StartY = OffsetYDbl(a.StartY);
  r.EndX = OffsetXDbl(a.EndX);
  r.EndY = OffsetYDbl(a.EndY);
  r.CenterX = OffsetXDbl(a.CenterX);
  r.CenterY = OffsetYDbl(a.CenterY);
  r.MidX = OffsetXDbl(a.MidX);
  r.MidY = OffsetYDbl(a.MidY);
  r.Zero = 0;
  r.Radius = Transform().scaleX * a.Radius * kMilsPerCm;
  r.Sweep = a.Sweep;
  return r;
}

int DEV_DefPlotArcTo(HostArcRecord* arc) {
  if (NullArgument("DEV_DefPlotArcTo", {arc})) return 0;
  HostArcRecord a = *arc;
  if (LastPrimitiveWasMove()) DEV_DefPlotMoveTo(&a.StartX, &a.StartY);
  if (TooLarge(a)) return 0;
  ArcRecord record = BuildArcRecord(a);
  if (TooShort(record.EndX, record.EndY)) return 0;
  SetLastPrimitiveWasMove(false);
  TransformState& t = Transform();
  int32_t endX = Saturate(static_cast<int64_t>(t.currentX) + record.EndX);
  int32_t endY = Saturate(static_cast<int64_t>(t.currentY) + record.EndY);
  int result = DEV_SendArc(&record, 0);
  if (result != 0) {
    t.currentX = endX;
    t.currentY = endY;
  }
  return result;
}

int DEV_DefPlotArcToDbl(HostArcRecord* arc) {
  if (NullArgument("DEV_DefPlotArcToDbl", {arc})) return 0;
  HostArcRecord a = *arc;
  if (LastPrimitiveWasMove()) DEV_DefPlotMoveToDbl(&a.StartX, &a.StartY);
  if (TooLarge(a)) return 0;
  ArcRecordDbl record = BuildArcRecordDbl(a);
  if (TooShort(record.EndX, record.EndY)) return 0;
  SetLastPrimitiveWasMove(false);
  TransformState& t = Transform();
  double endX = t.currentXDbl + record.EndX;
  double endY = t.currentYDbl + record.EndY;
  int result = DEV_SendArcDbl(&record, 0);
  if (result != 0) {
    t.currentXDbl = endX;
    t.currentYDbl = endY;
  }
  return result;
}

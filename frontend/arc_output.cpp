// Arcs: the arc sender exports and the generic driver's arc slot.
#include <cmath>

#include "generic/null_argument.h"
#include "generic/default_handlers.h"
#include "frontend/driver_state.h"
#include "frontend/job_started.h"
#include "frontend/movement.h"
#include "frontend/movement_settings.h"
#include "generic/position_arithmetic.h"
#include "frontend/slot_table.h"
#include "tesout/arc_record.h"
#include "generic/format_command.h"
#include "generic/generic_config.h"
#include "generic/nc_record_functions.h"
#include "transport/current_record.h"

namespace {

// Degrees per radian, with the sign that the device's angles take.
constexpr double kDeviceDegreesPerRadian = -57.29577951308232;

// End point and centre as the device wants them (relative or absolute).
struct ArcPoints {
  double ex, ey, kx, ky;
};

template <typename Position>
ArcPoints DevicePoints(double ex, double ey, double kx, double ky, const Position& p) {
  bool end_abs = ArcAbs() || AbsArcEndPoint();
  bool centre_abs = ArcAbs() || AbsArcCenter();
  // Doubles: the sum of a position and an offset cannot wrap here.
  if (end_abs) {
    ex += static_cast<double>(p.x);
    ey += static_cast<double>(p.y);
  }
  if (centre_abs) {
    kx += static_cast<double>(p.x);
    ky += static_cast<double>(p.y);
  }
  return {ex, ey, kx, ky};
}

// The angle A in device units (degrees × "ArcAngleMult"); 0 when the arc is
// less than one unit and goes out as a straight move.
double DeviceAngle(double sweep_radians) {
  double mult = ArcAngleMult();
  double a = mult * kDeviceDegreesPerRadian * sweep_radians;
  if (std::trunc(a) == 0) return 0;
  if (mult == 1) a = std::trunc(a);
  return a;
}

// The arc's commands: the end-point pair and the centre pair
// (a device defines one of them; empty templates send nothing).
template <typename Arc, typename Record>
void SendArcCommands(Arc* arc, double a, const ArcPoints& pt, Record record) {
  double degrees = a / ArcAngleMult();
  arc->Sweep = degrees;
  if (a < 0) {
    record(arc, LoadedTemplate(TemplateId::ArcCW), 2);
    FormatCommand(LoadedTemplate(TemplateId::ArcCW), {pt.ex, pt.ey, pt.kx, pt.ky});
  } else {
    record(arc, LoadedTemplate(TemplateId::ArcCCW), 1);
    FormatCommand(LoadedTemplate(TemplateId::ArcCCW), {pt.ex, pt.ey, pt.kx, pt.ky});
  }
  TemplateId centre = ArcAbs() ? TemplateId::AbsArc : TemplateId::RelArc;
  record(arc, LoadedTemplate(centre), ArcAbs() ? 3 : 4);
  FormatCommand(LoadedTemplate(centre), {pt.kx, pt.ky, a, pt.ex, pt.ey});
  arc->Sweep = degrees;
}

// The generic arc of either family: its record, its position, its pen-down
// move and its NC record function.
template <typename Arc, typename Position, typename Move, typename Record>
int DefaultArc(Arc* arc, Position& p, Move move, Record record) {
  if (State().arc_support == 0) {
    move(arc->EndX, arc->EndY);
    return 1;
  }
  double a = DeviceAngle(arc->Sweep);
  arc->Sweep = ArcAngleMult() * kDeviceDegreesPerRadian * arc->Sweep;
  if (a == 0) {
    move(arc->EndX, arc->EndY);
    return 1;
  }
  ArcPoints pt = DevicePoints(arc->EndX, arc->EndY, arc->CenterX, arc->CenterY, p);
  SendArcCommands(arc, a, pt, record);
  if (MoveAfterArc()) {
    move(arc->EndX, arc->EndY);
  } else {
    AddToPosition(p.x, arc->EndX);
    AddToPosition(p.y, arc->EndY);
    NextRecordStart().x += arc->EndX;
    NextRecordStart().y += arc->EndY;
  }
  return 1;
}

// The arc sender of either family: the tool down, then the family's slot.
template <typename Arc, typename PenDownFn, typename Slot>
int SendArc(const char* name, Arc* arc, int32_t value, PenDownFn pen_down, Slot slot) {
  if (NullArgument(name, {arc})) return 0;
  if (State().tool_kind == 7) return 0;
  pen_down();
  int result = value;
  if (JobStarted()) result = slot() ? slot()(arc, value) : 0;
  BufferPauseIfFull();
  return result;
}

}  // namespace

int TES_API DEV_SendArc(ArcRecord* arc, int32_t value) {
  return SendArc(
      "DEV_SendArc", arc, value, [] { DEV_MovePlotterlong(0, 0, 0, 1); }, [] { return Slots().SendArc; });
}

int TES_API DEV_SendArcDbl(ArcRecordDbl* arc, int32_t value) {
  return SendArc(
      "DEV_SendArcDbl", arc, value, [] { DEV_MovePlotterDbl(0.0, 0.0, 0, 1); }, [] { return Slots().SendArcDbl; });
}

int TES_API DEV_DefSendArc(ArcRecord* arc, int32_t) {
  if (NullArgument("DEV_DefSendArc", {arc})) return 0;
  return DefaultArc(
      arc, State().lng, [](int32_t dx, int32_t dy) { DEV_MovePlotterlong(dx, dy, 0, 1); },
      [](ArcRecord* r, const char* text, int kind) { GenericArcTo(r, 1, text, 0, kind, 1); });
}

int TES_API DEV_DefSendArcDbl(ArcRecordDbl* arc, int32_t) {
  if (NullArgument("DEV_DefSendArcDbl", {arc})) return 0;
  return DefaultArc(
      arc, State().dbl, [](double dx, double dy) { DEV_MovePlotterDbl(dx, dy, 0, 1); },
      [](ArcRecordDbl* r, const char* text, int kind) { GenericArcDblTo(r, 1, text, 0, kind, 1); });
}

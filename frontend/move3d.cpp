// 3-D moves: the exports and the generic driver's Move3d slot.
#include <cmath>

#include "generic/device_settings.h"
#include "generic/default_handlers.h"
#include "frontend/depth_change.h"
#include "frontend/driver_state.h"
#include "frontend/movement.h"
#include "frontend/movement_settings.h"
#include "generic/position_arithmetic.h"
#include "frontend/slot_table.h"
#include "generic/format_command.h"
#include "generic/generic_config.h"
#include "generic/nc_record_functions.h"
#include "host/host.h"
#include "transport/current_record.h"

namespace {

// The type in which differences of T are taken without overflow.
inline int64_t Wide(int32_t v) { return v; }
inline double Wide(double v) { return v; }

constexpr double kSurfaceSign = -0.39370078740157477;  // cm -> inches, upwards

// "DimensionMode": the 3-D move as a pen-down move and a separate depth change.
int MoveThenChangeDepth(int32_t dx, int32_t dy, int32_t dz) {
  LongState& p = State().lng;
  int result = DEV_MovePlotterlong(dx, dy, 0, 1);
  int32_t depth = p.current_depth;
  if (dz != 0 && AddToPosition(depth, dz)) DEV_ChangeDepth(0, 0, depth);
  p.requested_depth = p.current_depth;
  return result;
}

// Sends the pending travel and puts the tool down before the 3-D move.
template <typename PenDownFn>
void PrepareForMove3d(PenDownFn pen_down) {
  FlushPenUpMoves();
  if (State().pen_state == 0) pen_down();
  UpdatePlotMode(State().pen_state);
}

// The Z surface applies once, to the next long 3-D move.
int32_t TakeSurfaceOffset() {
  DriverState& s = State();
  double units = std::trunc(ZRes() * s.z_surface * kSurfaceSign);
  int32_t offset = 0;
  if (std::isfinite(units)) FitsPosition(static_cast<int64_t>(std::fmax(-1e18, std::fmin(1e18, units))), &offset);
  if (s.z_surface != 0) s.z_surface = 0;
  return offset;
}

// Advances position, 3-D track and current depth; a track that drifted from
// the current depth (a depth change in between) brings the device back to it.
// Long positions saturate rather than wrap (frontend/position_arithmetic.h).
template <typename Copy, typename T>
T TrackDepth(Copy& p, T dx, T dy, T dz) {
  AddToPosition(p.x, dx);
  AddToPosition(p.y, dy);
  AddToPosition(p.depth_track, dz);
  AddToPosition(p.current_depth, dz);
  if (p.depth_track != p.current_depth) {
    T total = dz;
    AddToPosition(total, static_cast<decltype(Wide(dz))>(p.depth_track) - p.current_depth);
    dz = total;
    p.current_depth = p.depth_track;
  }
  return dz;
}

// Records the 3-D line to the device's z (absolute Z: z; relative: by z)
// and moves the NC position along, Z included.
void RecordMove3d(double dx, double dy, double z, double w, const char* text) {
  double from = NextRecordStart().z;
  double to = ZMoveAbs() ? z : from + z;
  Generic3DLineTo(dx, dy, to - from, w, State().pen_state, text, 1);
  NextRecordStart().x += dx;
  NextRecordStart().y += dy;
  FollowZ(to);
}

// The Move3d template of either family, from that family's position and
// depth (absolute Z: the depth plus the Z offset).
template <typename Copy, typename T>
int DefaultMove3d(const Copy& p, T dx, T dy, T dz, T w) {
  const char* text = LoadedTemplate(TemplateId::Move3d);
  if (text[0] == '\0') return 0;
  bool absolute = XYMoveAbs();
  double x = absolute ? p.x : dx;
  double y = absolute ? p.y : dy;
  double z = ZMoveAbs() ? static_cast<double>(p.current_depth) + p.z_offset : dz;
  if (DownNeg()) z = -z;
  RecordMove3d(dx, dy, z, w, text);
  FormatCommand(text, {x, y, z, static_cast<double>(w)});
  return 1;
}

}  // namespace

bool CanMove3d() {
  bool dbl = IsDouble();
  if (dbl ? Slots().Move3dDbl != DEV_DefMove3dDbl : Slots().Move3d != DEV_DefMove3d) {
    return dbl ? Slots().Move3dDbl != nullptr : Slots().Move3d != nullptr;
  }
  if (LoadedTemplate(TemplateId::Move3d)[0] != '\0') return true;
  return !dbl && LoadedDeviceSettings().dimension_mode != 0 &&
         (LoadedTemplate(TemplateId::MoveZ)[0] != '\0' || LoadedTemplate(TemplateId::MoveZup)[0] != '\0');
}

extern "C" int TES_API TesCanMove3d(void) { return CanMove3d() ? 1 : 0; }

int TES_API DEV_Move3d(int32_t dx, int32_t dy, int32_t dz, int32_t w) {
  if (State().mode_3d != 1) return 0;
  if (DimensionMode()) return MoveThenChangeDepth(dx, dy, dz);
  PrepareForMove3d([] { DEV_MovePlotterlong(0, 0, 0, 1); });
  AddToPosition(dz, TakeSurfaceOffset());
  dz = TrackDepth(State().lng, dx, dy, dz);
  return Slots().Move3d ? Slots().Move3d(dx, dy, dz, w) : 0;
}

int TES_API DEV_Move3dDbl(double dx, double dy, double dz, double w) {
  if (State().mode_3d != 1) return 0;
  PrepareForMove3d([] { DEV_MovePlotterDbl(0.0, 0.0, 0, 1); });
  dz = TrackDepth(State().dbl, dx, dy, dz);
  return Slots().Move3dDbl ? Slots().Move3dDbl(dx, dy, dz, w) : 0;
}

int TES_API DEV_DefMove3d(int32_t dx, int32_t dy, int32_t dz, int32_t w) { return DefaultMove3d(State().lng, dx, dy, dz, w); }

int TES_API DEV_DefMove3dDbl(double dx, double dy, double dz, double w) {
  return DefaultMove3d(State().dbl, dx, dy, dz, w);
}

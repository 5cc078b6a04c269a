#include "frontend/depth_change.h"

#include <cmath>

#include "generic/default_handlers.h"
#include "frontend/driver_state.h"
#include "frontend/movement_settings.h"
#include "generic/position_arithmetic.h"
#include "frontend/slot_table.h"
#include "generic/format_command.h"
#include "generic/generic_config.h"
#include "frontend/pause.h"
#include "generic/nc_record_functions.h"
#include "transport/current_record.h"

namespace {

constexpr double kInchesPerCm = 0.39370078740157477;

// Rounds half up and truncates toward zero, as depth requests are rounded;
// in 64 bits, so that an absurd depth or "ZRes" cannot overflow here.
int64_t RoundDepth(double v) {
  double r = std::trunc(v + 0.5);
  // Only NaN differs from itself; it has to be caught before the integer cast, which is undefined
  // for it.
  if (!(r == r)) return 0;
  return static_cast<int64_t>(std::fmax(-1e18, std::fmin(1e18, r)));
}

// Tool kinds up to 4 never send a depth.
bool SendsDepth() { return State().tool_kind > 4; }

// The MoveZup template serves moves up and moves to or above the surface.
bool UsesMoveZup(double depth, double current) {
  // An empty MoveZup template sends these moves through MoveZ as well.
  return LoadedTemplate(TemplateId::MoveZup)[0] != '\0' && (depth < current || depth <= 0);
}

// Sends a Z command that takes the device's Z to v (relative Z: by v); the
// NC position's Z follows, and the command's records say where Z went.
int SendZMove(const char* templ, std::initializer_list<double> values, double v) {
  BeginZMove(ZMoveAbs() ? v : NextRecordStart().z + v);
  int result = FormatCommand(templ, values);
  EndZMove();
  return result;
}

// Either family: a depth that differs from the family's current one goes to
// the family's slot (tool kinds above 4 only) and becomes the current one.
template <typename Copy, typename Slot, typename T>
int ChangeDepth(Copy& copy, Slot slot, int32_t a, int32_t b, T depth) {
  if (depth == copy.current_depth || !SendsDepth()) return 0;
  int result = slot ? slot(a, b, depth) : 0;
  copy.current_depth = depth;
  return result;
}

}  // namespace

double CmToZUnits(double cm) { return ZRes() * cm * kInchesPerCm; }

void TES_API DEV_ChangeDepthCm(int32_t, int32_t, double depth) {
  DriverState& s = State();
  if (s.tool_kind < 4) return;
  bool differs;
  if (IsDouble()) {
    s.dbl.requested_depth = CmToZUnits(depth);
    // A difference below one whole unit causes no pause: 10.9 against 10.0 truncates to 0, though
    // the request is still stored.
    differs = std::trunc(s.dbl.requested_depth - s.dbl.current_depth) != 0;
  } else {
    // Depth and surface are rounded separately, then subtracted: with ZRes 1000, 0.254 cm and a
    // surface of 0.0254 cm give 100 - 10 = 90.
    FitsPosition(RoundDepth(CmToZUnits(depth)) - RoundDepth(CmToZUnits(s.z_surface)), &s.lng.requested_depth);
    differs = s.lng.requested_depth != s.lng.current_depth;
  }
  // Passes the address of this parameter, still in cm, so it is valid only until this function
  // returns.
  if (differs) DEV_Pause(kPauseDepth, reinterpret_cast<intptr_t>(&depth));
}

int TES_API DEV_ChangeDepth(int32_t a, int32_t b, int32_t depth) {
  return ChangeDepth(State().lng, Slots().ChangeDepth, a, b, depth);
}

int TES_API DEV_ChangeDepthDbl(int32_t a, int32_t b, double depth) {
  return ChangeDepth(State().dbl, Slots().ChangeDepthDbl, a, b, depth);
}

// The two default depth slots stay apart: the double family's MoveZup
// takes the pen-up value as its second number, the long family's has none.
int TES_API DEV_DefChangeDepth(int32_t, int32_t, int32_t depth) {
  const DriverState& s = State();
  double v = ZMoveAbs() ? static_cast<double>(s.lng.z_offset) + depth
                        : static_cast<double>(depth) - s.lng.current_depth;
  if (DownNeg()) v = -v;
  if (UsesMoveZup(depth, s.lng.current_depth)) return SendZMove(LoadedTemplate(TemplateId::MoveZup), {v}, v);
  return SendZMove(LoadedTemplate(TemplateId::MoveZ), {v, static_cast<double>(s.z_value)}, v);
}

int TES_API DEV_DefChangeDepthDbl(int32_t, int32_t, double depth) {
  const DriverState& s = State();
  double v = ZMoveAbs() ? s.dbl.z_offset + depth : depth - s.dbl.current_depth;
  if (DownNeg()) v = -v;
  if (UsesMoveZup(depth, s.dbl.current_depth)) {
    return SendZMove(LoadedTemplate(TemplateId::MoveZup), {v, static_cast<double>(s.pen_up_value)}, v);
  }
  return SendZMove(LoadedTemplate(TemplateId::MoveZ), {v, static_cast<double>(s.z_value)}, v);
}

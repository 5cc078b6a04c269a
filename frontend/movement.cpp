#include "frontend/movement.h"

#include <cmath>
#include <cstdlib>

#include "frontend/depth_change.h"
#include "frontend/driver_state.h"
#include "frontend/job_started.h"
#include "frontend/movement_settings.h"
#include "frontend/slot_table.h"
#include "frontend/pause.h"

namespace {

// Drilling tools (kinds 6 and 7) plunge: travel to the target with the pen
// up, then go down there without moving.
bool IsPlungeTool() { return State().tool_kind == 6 || State().tool_kind == 7; }

// True when adding d to the pending displacement would take one axis past
// the merge limit (computed wide, so no sum can overflow).
bool ExceedsMergeLimit(int32_t pending, int32_t d) {
  return std::llabs(static_cast<long long>(pending) + d) > static_cast<long long>(MergeLimit());
}
bool ExceedsMergeLimit(double pending, double d) { return std::fabs(pending + d) > MergeLimit(); }

// Deferred changes carried out before a pen-down move: depth (outside 3-D
// mode) and pen (with its pause).
template <typename Copy, typename ChangeDepthFn>
void ApplyPendingChanges(Copy& copy, ChangeDepthFn change_depth) {
  DriverState& s = State();
  auto apply_depth = [&] {
    if (copy.requested_depth != copy.current_depth && s.mode_3d == 0) change_depth(copy.requested_depth);
  };
  apply_depth();
  if (s.requested_pen != s.last_pen && s.requested_pen >= 0) {
    DEV_Pause(kPausePen, s.requested_pen);
    if (Slots().ChangePen) Slots().ChangePen(s.requested_pen, 0);
    // The pause lifts the tool, by the Z value with "ZMoveUpDn": lower it
    // again, or this move would be drawn in the air.
    apply_depth();
  }
  s.last_pen = s.requested_pen;
}

// The "ZMoveUpDn" lift: a change to another pen state lifts the tool by the
// Z value; the next pen-down move lowers it again to the requested depth.
template <typename ChangeDepthFn>
void LiftOnPenChange(int pen, ChangeDepthFn change_depth) {
  if (pen != State().pen_state && ZMoveUpDn()) change_depth(-State().z_value);
}

// Pen-up buffering, shared by both variants: the move joins the pending
// move, which is sent first when the sum would exceed the merge limit.
template <typename T>
void BufferPenUp(T& pending_dx, T& pending_dy, T dx, T dy) {
  if (ExceedsMergeLimit(pending_dx, dx) || ExceedsMergeLimit(pending_dy, dy)) FlushPenUpMoves();
  pending_dx += dx;
  pending_dy += dy;
  ++State().pending_count;
}

// The two coordinate families of the movement primitive: their own copy of
// positions and depths, their depth change and their slot.
struct LongMoves {
  using Unit = int32_t;
  static LongState& Copy() { return State().lng; }
  static void ChangeDepth(int32_t depth) { DEV_ChangeDepth(0, 0, depth); }
  static MovePlotterSlot Slot() { return Slots().MovePlotterlong; }
  static int Move(int32_t dx, int32_t dy, int32_t z, int32_t pen) { return DEV_MovePlotterlong(dx, dy, z, pen); }
};
struct DoubleMoves {
  using Unit = double;
  static DoubleState& Copy() { return State().dbl; }
  static void ChangeDepth(double depth) { DEV_ChangeDepthDbl(0, 0, depth); }
  static MovePlotterDblSlot Slot() { return Slots().MovePlotterDbl; }
  static int Move(double dx, double dy, int32_t z, int32_t pen) { return DEV_MovePlotterDbl(dx, dy, z, pen); }
};

template <typename Family>
int MovePlotter(typename Family::Unit dx, typename Family::Unit dy, int32_t z, int32_t pen) {
  if (!JobStarted()) return 0;
  DriverState& s = State();
  if (pen == 1 && IsPlungeTool()) {
    Family::Move(dx, dy, z, 0);
    dx = dy = 0;
  }
  auto change_depth = [](typename Family::Unit depth) { Family::ChangeDepth(depth); };
  if (s.buffer_pen_ups && pen == 0) {
    BufferPenUp(Family::Copy().pending_dx, Family::Copy().pending_dy, dx, dy);
    return 1;
  }
  if (pen == 1) {
    if (s.buffer_pen_ups) FlushPenUpMoves();
    ApplyPendingChanges(Family::Copy(), change_depth);
  } else {
    LiftOnPenChange(pen, change_depth);
  }
  UpdatePlotMode(pen);
  int result = 0;
  if (auto slot = Family::Slot()) {
    result = SwapAxis() ? slot(dy, dx, z, pen) : slot(dx, dy, z, pen);
  }
  s.pen_state = pen;
  BufferPauseIfFull();
  return result;
}

}  // namespace

int TES_API DEV_MovePlotterlong(int32_t dx, int32_t dy, int32_t z, int32_t pen) {
  return MovePlotter<LongMoves>(dx, dy, z, pen);
}

int TES_API DEV_MovePlotterDbl(double dx, double dy, int32_t z, int32_t pen) {
  return MovePlotter<DoubleMoves>(dx, dy, z, pen);
}

int LiftPen() { return IsDouble() ? DEV_MovePlotterDbl(0.0, 0.0, 0, 0) : DEV_MovePlotterlong(0, 0, 0, 0); }

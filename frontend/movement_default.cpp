// The generic driver's movement slot: PenUp/PenDn on a pen-state change,
// MoveUp/MoveDn for the move.
#include "generic/default_handlers.h"
#include "frontend/driver_state.h"
#include "frontend/movement_settings.h"
#include "generic/position_arithmetic.h"
#include "generic/format_command.h"
#include "generic/generic_config.h"
#include "generic/nc_record_functions.h"
#include "transport/current_record.h"

namespace {

bool HasTemplate(TemplateId id) { return LoadedTemplate(id)[0] != '\0'; }

void SendPenChange(int pen) {
  const DriverState& s = State();
  if (pen == s.pen_state) return;
  if (pen == 1) SendVariableCommand(LoadedTemplate(TemplateId::PenDn), s.pen_dn_value);
  if (pen == 0) SendVariableCommand(LoadedTemplate(TemplateId::PenUp), s.pen_up_value);
}

// A zero move goes out as a move only when it carries a pen change that the
// device expresses by its move commands (no PenUp/PenDn template).
bool ZeroMoveSendsNothing(int pen) {
  return (pen == 1 && HasTemplate(TemplateId::PenDn)) || (pen == 0 && HasTemplate(TemplateId::PenUp)) ||
         pen == State().pen_state;
}

template <typename T>
void ClipToZero(T& v) {
  if (v < 0) v = 0;
}

// Records and sends the move with the template of its pen.
void SendMove(int pen, double dx, double dy, double x, double y) {
  TemplateId id = pen == 1 ? TemplateId::MoveDn : TemplateId::MoveUp;
  GenericLineTo(dx, dy, 0.0, 0.0, pen, LoadedTemplate(id), 1);
  NextRecordStart().x += dx;
  NextRecordStart().y += dy;
  if (pen == 0 || pen == 1) FormatCommand(LoadedTemplate(id), {x, y});
}

// After a media advance: a lifted move to the present position, so that
// what follows starts from a point the device was told.
template <typename Position>
void SendKnownPosition(const Position& p) {
  State().position_unknown = 0;
  SendPenChange(0);
  State().pen_state = 0;
  bool absolute = XYMoveAbs();
  SendMove(0, 0, 0, absolute ? p.x : 0, absolute ? p.y : 0);
}

// The move of either family, on that family's own position.
template <typename Position, typename Delta>
int DefaultMove(Position& p, Delta dx, Delta dy, int32_t pen) {
  if (State().position_unknown != 0 && (pen == 1 || (pen == 0 && dx == 0 && dy == 0))) {
    SendKnownPosition(p);
    if (pen == 0) return 1;
  }
  if (pen == 0 || pen == 1) State().position_unknown = 0;
  SendPenChange(pen);
  if (dx == 0 && dy == 0 && ZeroMoveSendsNothing(pen)) return 1;
  AddToPosition(p.x, dx);
  AddToPosition(p.y, dy);
  if (ClipNegative()) {
    ClipToZero(p.x);
    ClipToZero(p.y);
  }
  bool absolute = XYMoveAbs();
  SendMove(pen, dx, dy, absolute ? p.x : dx, absolute ? p.y : dy);
  return 1;
}

}  // namespace

int TES_API DEV_DefMovePlotter(int32_t dx, int32_t dy, int32_t, int32_t pen) {
  return DefaultMove(State().lng, dx, dy, pen);
}

int TES_API DEV_DefMovePlotterDbl(double dx, double dy, int32_t, int32_t pen) {
  return DefaultMove(State().dbl, dx, dy, pen);
}

int TES_API DEV_DefTestTile(int32_t amount) {
  if (!HasTemplate(TemplateId::Feed)) return 0;
  State().lng.x = 0;
  State().dbl.x = 0;
  FormatCommand(LoadedTemplate(TemplateId::Feed), {static_cast<double>(amount)});
  return 0;
}

#include "frontend/tool_change.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "generic/default_handlers.h"
#include "frontend/driver_state.h"
#include "tesout/job.h"
#include "host/messages.h"
#include "frontend/move_control.h"
#include "frontend/movement.h"
#include "frontend/movement_settings.h"
#include "frontend/slot_table.h"
#include "generic/generic_config.h"
#include "generic/nc_record_functions.h"
#include "generic/send_command.h"
#include "generic/variable_table.h"
#include "frontend/pause.h"

namespace {

int32_t ReadInt(const void* record, std::size_t offset) {
  int32_t v;
  std::memcpy(&v, static_cast<const unsigned char*>(record) + offset, sizeof v);
  return v;
}

double ReadDouble(const void* record, std::size_t offset) {
  double v;
  std::memcpy(&v, static_cast<const unsigned char*>(record) + offset, sizeof v);
  return v;
}

// A name field copied into a terminated text (the field need not hold a terminator).
template <std::size_t N>
void CopyName(char (&out)[N], const void* record, std::size_t offset, std::size_t field_bytes) {
  const char* name = static_cast<const char*>(record) + offset;
  std::size_t n = strnlen(name, field_bytes < N - 1 ? field_bytes : N - 1);
  std::memcpy(out, name, n);
  out[n] = '\0';
}

// scale × quantity truncated toward zero, kept within 32 bits. A product
// that misses a whole number only by the rounding of the unit's scale (a
// 0.1 mm unit scales by 99.99999999999999) counts as that number: 2.5 cm/s
// is 250 units of 0.1 mm/s, not 249.
// An infinite product saturates like a finite one beyond 32 bits.
int32_t ScaledValue(double scale, double quantity) {
  double v = scale * quantity;
  if (std::isnan(v)) return 0;
  double nearest = std::round(v);
  v = std::fabs(v - nearest) <= 1e-9 * std::fmax(1.0, std::fabs(v)) ? nearest : std::trunc(v);
  if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// The variable bound to a motion parameter, or null.
MoveControlVariable* BoundVariable(VariableKind kind) {
  MoveControlTable* table = Variables();
  int index = BoundVariableIndex(kind);
  if (!table || index < 0 || index >= kVariableCount) return nullptr;
  return &table->entry[index];
}

// A speed that the variable's unit cannot carry (beyond its range, or so
// small that it would go out as 0, which stops a machine) is sent as the
// nearest value of the range, with a notice.
void SetSpeed(VariableKind kind, double quantity) {
  MoveControlVariable* v = BoundVariable(kind);
  if (!v || !(quantity > 0)) return;
  int32_t lowest = v->minimum > 1 ? v->minimum : 1;
  int32_t highest = v->maximum >= lowest ? v->maximum : std::numeric_limits<int32_t>::max();
  int32_t value = ScaledValue(v->scale, quantity);
  if (value >= lowest && value <= highest) {
    v->value = value;
    return;
  }
  v->value = value < lowest ? lowest : highest;
  char name[sizeof v->name + 1] = {};
  std::memcpy(name, v->name, strnlen(v->name, sizeof v->name));
  ReportMessage(kMessageNotification, "(*v*)The speed for %s is outside the device's range (%d to %d): %d is sent.",
                name, lowest, highest, v->value);
}

void ApplyTurret(const void* tool) {
  if (MoveControlVariable* v = BoundVariable(kVariableTurret)) v->value = ReadInt(tool, kToolTurretOffset);
}

void ApplySpeeds(const void* speeds) {
  SetSpeed(kVariableXYSpeed, ReadDouble(speeds, kSpeedXYOffset));
  SetSpeed(kVariableZSpeed, ReadDouble(speeds, kSpeedZOffset));
  SetSpeed(kVariableWSpeed, ReadDouble(speeds, kSpeedWOffset));
  if (MoveControlVariable* v = BoundVariable(kVariableDwell)) {
    v->value = ScaledValue(v->scale, ReadDouble(speeds, kSpeedDwellOffset));
    State().pen_dn_value = v->value;
    State().pen_up_value = v->value;
  }
}

// True when a pause of `kind` reaches the operator: the job's pause mask
// holds it and it is shown, or sent to the device.
bool ReachesOperator(int32_t kind) {
  return (kind & State().pause_mask) != 0 && (SendPauses() || DisplayPauses() != 0);
}

// A pause in which the operator changes the tool or the material by hand:
// the tool is lifted and stopped first (ToolEnd) and started again after
// the pause (ToolInit), as around a buffer pause.
void OperatorPause(int32_t kind, intptr_t data) {
  bool stops = ReachesOperator(kind);
  if (stops) {
    LiftPen();
    FlushPenUpMoves();
    SendCommand(LoadedTemplate(TemplateId::ToolEnd));
  }
  DEV_Pause(kind, data);
  if (stops) SendCommand(LoadedTemplate(TemplateId::ToolInit));
}

void PauseForNewTool(const void* tool) {
  int32_t id = ReadInt(tool, kToolIdOffset);
  if (id == State().last_tool_id) return;
  LiftPen();
  State().last_tool_id = id;
  char name[kToolBlockNameBytes + 1];
  CopyName(name, tool, kToolNameOffset, kToolBlockNameBytes);
  OperatorPause(kPauseTool, reinterpret_cast<intptr_t>(name));
}

void PauseForNewMaterial(void* material) {
  int32_t id = ReadInt(material, kMaterialIdOffset);
  if (id == State().last_material_id) return;
  LiftPen();
  State().last_material_id = id;
  OperatorPause(kPauseMaterial, reinterpret_cast<intptr_t>(material));
  if (MoveControlVariable* v = BoundVariable(kVariableThickness)) {
    v->value = ScaledValue(v->scale, ReadDouble(material, kMaterialThicknessOffset));
  }
}

}  // namespace

int TES_API DEV_ChangeTool(void* tool, void* speeds, void* material) {
  ChangeToolSlot slot = Slots().ChangeTool;
  DriverState& s = State();
  if (tool) ApplyTurret(tool);
  if (speeds) ApplySpeeds(speeds);
  bool called_first = NeedToolAtStart() && s.first_tool;
  if (called_first && slot) slot(tool, speeds, material);
  if (tool) PauseForNewTool(tool);
  if (material) PauseForNewMaterial(material);
  FlushPenUpMoves();
  if (called_first) {
    s.first_tool = 0;
    return 1;
  }
  return slot ? slot(tool, speeds, material) : 0;
}

int TES_API DEV_DefChangeTool(void* tool, void*, void*) {
  if (tool) GenericChangeTool(tool, 1);
  DEV_SendMoveCtrl(Variables(), 0, kSendOnToolChange);
  return 1;
}

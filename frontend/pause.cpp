#include "generic/send_command.h"
#include "frontend/pause.h"

#include "generic/default_handlers.h"
#include "frontend/driver_state.h"
#include "frontend/movement.h"
#include "frontend/movement_settings.h"
#include "frontend/slot_table.h"
#include "frontend/tool_change.h"
#include "tesout/driver.h"
#include "generic/generic_config.h"
#include "generic/template_check.h"
#include "base/safe_format.h"
#include "host/host.h"
#include "tesout/output.h"

namespace {

constexpr int kPauseKeyBytes = 1000;

struct PauseKey {
  int32_t kind;
  const char* key;
};
// Tested in this order; the first kind present picks the key.
constexpr PauseKey kPauseKeys[] = {
    {kPausePage, "PausePage"}, {kPauseDepth, "PauseDepth"},   {kPauseTool, "PauseTool"},
    {kPauseMaterial, "PauseMaterial"}, {kPauseCopy, "PauseCopy"}, {kPausePen, "PausePen"},
    {kPauseTile, "PauseTile"}, {kPauseBuffer, "PauseBuffer"},
};

// The single value a pause command of `kind` (one kind) is formatted with.
// A tile pause passes a record that no conversion can print: it gets no
// value, so a conversion in its template prints nothing.
void AddPauseCommandValue(FormatArgs<1>& args, int32_t kind, intptr_t data, std::string& name) {
  if (kind & (kPausePage | kPauseCopy | kPausePen)) {
    args.Int(static_cast<int32_t>(data));
  } else if (kind & kPauseDepth) {
    args.Double(data ? *reinterpret_cast<const double*>(data) : 0.0);
  } else if (kind & (kPauseTool | kPauseMaterial)) {
    name = BoundedName(data, kind == kPauseTool ? kPauseNameBytes : kMaterialNameBytes);
    args.Text(name.c_str());
  } else if (kind & kPauseBuffer) {
    args.Int(0);
  }
}

// The kind among those of `kind` that picks the key: the first in key order.
int32_t FirstKeyKind(int32_t kind) {
  for (const PauseKey& k : kPauseKeys) {
    if (kind & k.kind) return k.kind;
  }
  return 0;
}

}  // namespace

int TES_API DEV_Pause(int32_t kind, intptr_t data) {
  const DriverState& s = State();
  if ((kind & s.pause_mask) == 0) return 0;
  LiftPen();
  FlushPenUpMoves();
  if (SendPauses() && Slots().Pause) Slots().Pause(kind, data);
  if (DisplayPauses() == 0) return 0;
  if (s.transport_pause) return ControlChar('P', kind);
  return ShowPauseBox(kind, data);
}

// Left to us: a pause template is formatted with the one value its kind
// carries (the number, the depth in cm or the name).
int TES_API DEV_DefPause(int32_t kind, intptr_t data) {
  char text[kPauseKeyBytes] = "";
  int32_t key_kind = FirstKeyKind(kind);
  for (const PauseKey& k : kPauseKeys) {
    if (k.kind != key_kind) continue;
    host::GetStringDeviceNull("Generic", k.key, text, sizeof text);
    Backslash(text);
  }
  const char* format = text[0] != '\0' ? text : LoadedTemplate(TemplateId::Pause);
  if (format[0] == '\0') return 0;
  std::string name;
  FormatArgs<1> args;
  AddPauseCommandValue(args, key_kind, data, name);
  char command[kPauseCommandBytes];
  SafeFormat(command, sizeof command, format, args);
  return SendCommand(command);
}

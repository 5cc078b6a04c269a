#include "generic/default_handlers.h"
#include "frontend/driver_state.h"
#include "frontend/movement.h"
#include "frontend/slot_table.h"
#include "generic/format_command.h"
#include "generic/generic_config.h"

int TES_API DEV_Home(int32_t x, int32_t y, int32_t z) {
  LongState& p = State().lng;
  p.x = x;
  p.y = y;
  p.z_offset = z;
  return Slots().Home ? Slots().Home(x, y, z) : 0;
}

int TES_API DEV_HomeDbl(double x, double y, double z) {
  DoubleState& p = State().dbl;
  p.x = x;
  p.y = y;
  p.z_offset = z;
  return Slots().HomeDbl ? Slots().HomeDbl(x, y, z) : 0;
}

int TES_API DEV_DefHome(int32_t x, int32_t y, int32_t z) {
  FormatCommand(LoadedTemplate(TemplateId::Home), {static_cast<double>(x), static_cast<double>(y),
                                                   static_cast<double>(z)});
  return 1;
}

int TES_API DEV_DefHomeDbl(double x, double y, double z) {
  FormatCommand(LoadedTemplate(TemplateId::Home), {x, y, z});
  return 1;
}

#include "generic/default_handlers.h"
#include "frontend/driver_state.h"
#include "frontend/movement.h"
#include "frontend/slot_table.h"
#include "generic/format_command.h"
#include "generic/generic_config.h"

namespace {

// Either family: the position and Z offset, then the family's Home slot.
template <typename Position, typename T, typename Slot>
int Home(Position& p, Slot slot, T x, T y, T z) {
  p.x = x;
  p.y = y;
  p.z_offset = z;
  return slot ? slot(x, y, z) : 0;
}

}  // namespace

int TES_API DEV_Home(int32_t x, int32_t y, int32_t z) { return Home(State().lng, Slots().Home, x, y, z); }

int TES_API DEV_HomeDbl(double x, double y, double z) { return Home(State().dbl, Slots().HomeDbl, x, y, z); }

// The Home template takes the values as numbers: the long entry is the
// double one.
int TES_API DEV_DefHome(int32_t x, int32_t y, int32_t z) { return DEV_DefHomeDbl(x, y, z); }

int TES_API DEV_DefHomeDbl(double x, double y, double z) {
  FormatCommand(LoadedTemplate(TemplateId::Home), {x, y, z});
  return 1;
}

#include "frontend/driver_state.h"

#include <cstring>

namespace {
DriverState g_state;
}  // namespace

DriverState& State() { return g_state; }

void ResetJobStartState() {
  DriverState& s = g_state;
  std::memset(&s.nc_record, 0, sizeof s.nc_record);
  s.lng.x = s.lng.y = 0;
  s.lng.pending_dx = s.lng.pending_dy = 0;
  s.lng.requested_depth = s.lng.current_depth = 0;
  s.dbl.x = s.dbl.y = 0;
  s.dbl.pending_dx = s.dbl.pending_dy = 0;
  s.dbl.requested_depth = s.dbl.current_depth = 0;
  s.nc = NcPosition{};
  s.position_unknown = 0;
  s.line_open = false;
}

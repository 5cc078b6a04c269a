#include "frontend/number_fields.h"

#include <cstdio>

namespace {

bool g_range_armed = false;
int g_range_control = 0;  // 16-bit control id

}  // namespace

void FormatLengthField(char* buffer, double cm, int unit) {
  if (buffer == nullptr) return;
  if (cm > 1000000.0 || cm < -1000000.0) cm = 0.0;
  if (unit == kUnitMillimetres) {
    std::snprintf(buffer, kLengthFieldBytes, "%.4lf", cm * 10.0);
  } else if (unit == kUnitInches) {
    std::snprintf(buffer, kLengthFieldBytes, "%.5lf", cm * 0.39370078740157477);
  } else {
    std::snprintf(buffer, kLengthFieldBytes, "%.0lf", cm);
  }
}

void ArmRangeMessage(bool armed) { g_range_armed = armed; }
void SetRangeMessageControl(int id) { g_range_control = id & 0xffff; }
void ArmRangeMessage(bool armed, int id) {
  ArmRangeMessage(armed);
  SetRangeMessageControl(id);
}
bool RangeMessageArmed() { return g_range_armed; }

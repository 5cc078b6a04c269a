#include "generic/position_arithmetic.h"

#include <limits>

#include "host/messages.h"
#include "transport/abort_flag.h"

namespace {

void StopJobOutOfRange() {
  if (GetAbortFlag() != 0) return;  // said once: the job is ending already
  ReportMessage(kMessageNotification, "(*v*)A move leaves the range of the device's coordinates: the job is stopped.");
  SetAbort(1);
}

}  // namespace

bool FitsPosition(int64_t value, int32_t* out) {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  if (value > kMax || value < kMin) {
    *out = static_cast<int32_t>(value > kMax ? kMax : kMin);
    StopJobOutOfRange();
    return false;
  }
  *out = static_cast<int32_t>(value);
  return true;
}

bool AddToPosition(int32_t& value, int64_t delta) { return FitsPosition(static_cast<int64_t>(value) + delta, &value); }

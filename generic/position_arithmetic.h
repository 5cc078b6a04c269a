// Positions and depths of the long variant are 32-bit plotter units: adding
// a move to them saturates instead of wrapping. The first move of a job that
// would leave the range stops the job (the abort flag) with one message,
// since no machine can be sent to such a point.
#pragma once

#include <cstdint>

// value += delta within 32 bits; false (and the job stopped) when it had
// to saturate.
bool AddToPosition(int32_t& value, int64_t delta);
inline bool AddToPosition(double& value, double delta) {
  value += delta;
  return true;
}

// A 64-bit amount as a 32-bit one, saturated; false (and the job stopped)
// when it had to saturate.
bool FitsPosition(int64_t value, int32_t* out);

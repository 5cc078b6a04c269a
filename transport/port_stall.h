// A port that takes no byte: how long the output path waits for it before
// the user hears of it. Measured on the window system's tick count
// (platform/ui/timer.h), which tests may replace.
#pragma once

#include <cstdint>

namespace transport {

// The wait when the device ini says nothing: one minute.
inline constexpr uint32_t kDefaultStallTimeoutMs = 60000;

// Measures how long a port has taken nothing, from its construction or the
// last Moved().
class StallClock {
 public:
  explicit StallClock(uint32_t timeout_ms);
  // The port took bytes (or the user chose to wait again): the wait starts anew.
  void Moved();
  // True once nothing has moved for the time-out.
  bool TimedOut() const;

 private:
  uint32_t timeout_ms_;
  uint32_t since_;  // tick count (ms) of the last movement
};

}  // namespace transport

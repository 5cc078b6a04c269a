#include "transport/port_stall.h"

#include "platform/ui/timer.h"

namespace transport {

StallClock::StallClock(uint32_t timeout_ms) : timeout_ms_(timeout_ms), since_(ui::GetTickCount()) {}

void StallClock::Moved() { since_ = ui::GetTickCount(); }

// Unsigned difference: right across the tick count's wrap.
bool StallClock::TimedOut() const { return ui::GetTickCount() - since_ >= timeout_ms_; }

}  // namespace transport

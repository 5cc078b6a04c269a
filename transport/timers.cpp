/*
 * Starts and kills thread timers, keeping the id of the latest one in a single static so that it
 * can be killed without the caller naming it.
 */
#include "transport/timers.h"

#include <cstdint>

#include "platform/ui/timer.h"
#include "transport/abort_dialog.h"

namespace transport {
namespace {

uintptr_t& StartedTimer() {
  static uintptr_t id = 0;
  return id;
}

}  // namespace

void KillStartedTimer() { ui::KillTimer(nullptr, StartedTimer()); }

}  // namespace transport

extern "C" int TES_API StartTimer(int milliseconds) {
  uintptr_t id = ui::SetTimer(nullptr, 0, static_cast<uint32_t>(milliseconds) & 0xFFFF, AbortDlg);
  transport::StartedTimer() = id;
  return static_cast<int>(id);
}

extern "C" int TES_API StopTimer(int timer_id) {
  // Going through unsigned prevents sign extension: an id returned as -1 is looked up as
  // 4294967295.
  uintptr_t id = timer_id != 0 ? static_cast<uintptr_t>(static_cast<unsigned>(timer_id)) : transport::StartedTimer();
  return ui::KillTimer(nullptr, id) ? 1 : 0;
}

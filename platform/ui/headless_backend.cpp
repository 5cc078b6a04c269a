// The headless backend over the scripted user.
#include "platform/ui/headless_backend.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace ui {

int HeadlessBackend::ShowMessageBox(const MessageBoxRequest& box) { return detail::NextBoxAnswer(); }

void HeadlessBackend::Beep(unsigned type) { script::AddLogLine("beep: " + std::to_string(static_cast<int>(type))); }

void HeadlessBackend::PumpRound() { detail::ScriptPumpRound(); }

bool HeadlessBackend::WaitForInput(HWND modal, uint32_t timeout_ms) {
  if (detail::ScriptCanAct()) return true;
  // Nobody is at the keyboard: only a timer can still bring something.
  if (timeout_ms == 0 || timeout_ms == UINT32_MAX) return false;
  std::this_thread::sleep_for(std::chrono::milliseconds(std::min<uint32_t>(timeout_ms, 100)));
  return true;
}

HeadlessBackend& Headless() {
  static HeadlessBackend backend;
  return backend;
}

}  // namespace ui

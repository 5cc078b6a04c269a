#include "tesout/output.h"

#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/ui/timer.h"
#include "transport/comm_functions.h"
#include "transport/output_channel.h"
#include "transport/port_stall.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLastServedPortId = 7;
// Pause between two looks at a port that had nothing for us.
constexpr auto kPollPause = std::chrono::milliseconds(1);

// Waits while more than one byte waits to be sent, but not for a line that
// hung up or has taken nothing for the stall time-out.
void WaitForOutputQueue(int port_id) {
  transport::StallClock stall(Channel().stall_timeout_ms);
  uint32_t queued = UINT32_MAX;
  for (;;) {
    comm::LineStatus status;
    transport::GetCommError(port_id, &status);
    if (status.out_queue <= 1 || status.hung_up) return;
    if (status.out_queue < queued) stall.Moved();
    queued = status.out_queue;
    if (stall.TimedOut()) return;
    std::this_thread::sleep_for(kPollPause);
  }
}

}  // namespace

extern "C" int TES_API GetCommChar(int port_id, int timeout_ms) {
  if (port_id < 0 || port_id > kLastServedPortId) return 0;
  WaitForOutputQueue(port_id);
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < 0 ? 0 : timeout_ms);
  for (;;) {
    auto before = Clock::now();
    char byte = 0;
    transport::SendStatus read = transport::ReadPort(port_id, &byte, 1);
    if (read.value == 1) return static_cast<unsigned char>(byte);
    // Nothing more can come from a line that failed or hung up.
    if (read.code == transport::SendCode::kOsFailure || read.code == transport::SendCode::kDeviceError) return -1;
    auto now = Clock::now();
    if (now >= deadline) return -1;
    if (now - before < kPollPause) std::this_thread::sleep_for(kPollPause);
  }
}

extern "C" int TES_API GetCommString(int port_id, int timeout_ms, int most, int terminator, char* buffer) {
  if (buffer == nullptr) return 0;
  int stored = 0;
  while (stored < most) {
    int c = GetCommChar(port_id, timeout_ms);
    if (c < 0 || c == terminator) break;
    buffer[stored++] = static_cast<char>(c);
  }
  buffer[stored] = '\0';
  return stored;
}

extern "C" uint32_t TES_API Wait(int ms) {
  const uint32_t start = ui::GetTickCount();
  if (ms > 0) {
    for (;;) {
      uint32_t passed = ui::GetTickCount() - start;
      if (passed >= static_cast<uint32_t>(ms)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<uint32_t>(ms) - passed));
    }
  }
  return ui::GetTickCount();
}

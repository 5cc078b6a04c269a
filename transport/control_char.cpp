#include "tesout/output.h"

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>

#include "host/messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/win_constants.h"
#include "transport/abort_flag.h"
#include "transport/comm_functions.h"
#include "transport/output_channel.h"
#include "transport/port_stall.h"
#include "transport/spool_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kErrorCaption = "(*v*)Error";
constexpr int kHandshakeWaitMs = 60'000;   // W: the awaited byte
constexpr int kCaretAttemptMs = 32'000;    // ^: one round of write attempts
constexpr auto kPollPause = std::chrono::milliseconds(1);

// G: the device answers 0x09 0 0 0 0 when it is ready; otherwise its lines
// are pulsed (DTR and RTS dropped for 10 ms) and 4 is returned.
int CheckReadyAnswer(int port) {
  char answer[6] = {};
  int got = GetCommString(port, 200, 5, 'A', answer);
  static constexpr char kReady[5] = {0x09, 0, 0, 0, 0};
  if (got == 5 && std::memcmp(answer, kReady, 5) == 0) {
    FlushComm(port, 1);
    return 0;
  }
  transport::EscapeComm(port, transport::kEscapeClearDtr);
  transport::EscapeComm(port, transport::kEscapeClearRts);
  Wait(10);
  transport::EscapeComm(port, transport::kEscapeSetDtr);
  transport::EscapeComm(port, transport::kEscapeSetRts);
  FlushComm(port, 1);
  return 4;
}

// Not for a line that hung up or has taken nothing for the stall time-out.
void WaitForEmptyOutputQueue(int port) {
  transport::StallClock stall(Channel().stall_timeout_ms);
  uint32_t queued = UINT32_MAX;
  for (;;) {
    comm::LineStatus status;
    transport::GetCommError(port, &status);
    if (status.out_queue == 0 || status.hung_up) return;
    if (status.out_queue < queued) stall.Moved();
    queued = status.out_queue;
    if (stall.TimedOut()) return;
    std::this_thread::sleep_for(kPollPause);
  }
}

// H: asks for the device's status byte (prompting with 0x06 when it says
// nothing): ready 0, busy 4, anything else -1.
int CheckStatusByte(int port) {
  FlushComm(port, 1);
  WaitForEmptyOutputQueue(port);
  int c = GetCommChar(port, 400);
  if (c < 0) {
    const char prompt = 0x06;
    WriteComm(port, &prompt, 1);
    c = GetCommChar(port, 100);
    if (c < 0) return -1;
  }
  switch (c) {
    case 0xA3: case 0x23: case 0xA4: case 0x24: case 0x04: case 0x84:
      return 0;
    default:
      break;
  }
  if (c & 0x01) return 4;
  if (c & 0x10) {
    const char reset = 0x0F;
    WriteComm(port, &reset, 1);
  }
  return -1;
}

// P: the pause message of the first pause bit set (depth before tool before copy).
int ShowPauseMessage(int value) {
  ui::MessageBeep(MB_BEEP_SIMPLE);
  const char* caption = "(*v*)Pausing";
  if (value & 0x04) ShowPortMessage(kPortMessageOk, caption, "(*v*)New depth.");
  else if (value & 0x02) ShowPortMessage(kPortMessageOk, caption, "(*v*)Tool change.");
  else if (value & 0x01) ShowPortMessage(kPortMessageOk, caption, "(*v*)Starting next copy.");
  else if (value & 0x10) ShowPortMessage(kPortMessageOk, caption, "(*v*)Pen change.");
  else if (value & 0x08) ShowPortMessage(kPortMessageOk, caption, "(*v*)Starting next tile.");
  else if (value & 0x20) ShowPortMessage(kPortMessageOk, caption, "(*v*)Starting next buffer load.");
  return 0;
}

// W: waits up to 60 s for the byte value; anything else asks the user.
int AwaitByte(int port, int value) {
  int c = GetCommChar(port, kHandshakeWaitMs);
  if (c < 0) {
    return ShowPortMessage(kPortMessageAbortRetryIgnore, kErrorCaption, "(*v*)Timed out waiting for handshake.");
  }
  if (c == (value & 0xFF)) return 0;
  return ShowPortMessage(kPortMessageAbortRetryIgnore, kErrorCaption, "(*v*)Unexpected data received: %d", c);
}

// ^: sends one caret, trying for 32 s a round; Retry starts another round.
// Each attempt takes only what the line takes at once, so a held line
// cannot hold an attempt past the round; a line that hung up or a write
// the system refused ends the attempts at once.
int SendCaret(int port) {
  for (;;) {
    transport::SendStatus result;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kCaretAttemptMs);
    do {
      result = transport::WritePort(port, "^", 1, transport::PortWrite::kTakenNow);
      if (result.value >= 1) return 0;
      if (result.code == transport::SendCode::kOsFailure) return result.value;
      comm::LineStatus status;
      transport::GetCommError(port, &status);
      if (status.hung_up) return result.value;
      std::this_thread::sleep_for(kPollPause);
    } while (Clock::now() < deadline);
    int answer =
        ShowPortMessage(kPortMessageAbortRetryIgnore, kErrorCaption, "(*v*)Timed out waiting for handshake.");
    if (answer != IDRETRY) return result.value;
  }
}

}  // namespace

extern "C" int TES_API ControlChar(int code, int value) {
  // While spooling, the spooler carries the call out when it sends the job.
  if (Channel().spool_mode != 0) return transport::WriteSpoolControl(code, value);
  if (GetAbortFlag() != 0) return 0;
  const int port = Channel().port_id;
  if (port < 0 && code != 'P') return 0;
  switch (code) {
    case 'C': transport::EscapeComm(port, value); return 0;
    case 'F': FlushComm(port, value); return 0;
    case 'G': return CheckReadyAnswer(port);
    case 'H': return CheckStatusByte(port);
    case 'P': return ShowPauseMessage(value);
    case 'W': return AwaitByte(port, value);
    case '^': return SendCaret(port);
    default: return 0;
  }
}

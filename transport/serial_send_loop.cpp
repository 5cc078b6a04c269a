// The port send loop of the output channel: one string to the channel's
// COM or LPT port, within the transmit threshold and lump, held by CTS, DSR
// and XOFF, with line errors reported and the message pump kept running
// while the line stalls.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "transport/abort_flag.h"
#include "transport/com_port.h"
#include "transport/comm_errors.h"
#include "transport/comm_functions.h"
#include "transport/output_channel.h"

namespace transport {
namespace {

constexpr uint32_t kHoldsThatStopOutput = comm::kHoldCts | comm::kHoldDsr | comm::kHoldXoff;
// How long a stalled pass sleeps before it looks at the line again.
constexpr auto kStallPause = std::chrono::microseconds(500);

int ChunkFor(int remaining, int room, int lump) {
  int chunk = remaining;
  if (room < chunk) chunk = room;
  if (lump < chunk) chunk = lump;
  return chunk;
}

// A stalled pass: a port that has not taken a byte yet reports every
// error but a full queue and a printer time-out; then messages are pumped.
void Stall(int port_id) {
  if (Channel().byte_counter == 0) ReportCommErrors(port_id, kStallErrorReportMask);
  GetAbort();
  std::this_thread::sleep_for(kStallPause);
}

}  // namespace

PortSendOutcome SendToComPort(const char* data, int count) {
  OutputChannel& channel = Channel();
  const int port_id = channel.port_id;
  PortSendOutcome outcome;
  int sent = 0;
  while (sent < count) {
    outcome.status_word = static_cast<uint32_t>(ReportCommErrors(port_id, channel.error_report_mask));
    const comm::LineStatus& line = ChannelLineStatus();
    const int room = static_cast<int>(channel.transmit_threshold) - static_cast<int>(line.out_queue);
    const int chunk = ChunkFor(count - sent, room, channel.transmit_lump);
    bool wrote = false;
    if (room > 0 && (line.holds & kHoldsThatStopOutput) == 0) {
      int written = WriteCommAvailable(port_id, data + sent, chunk);
      sent += std::abs(written);
      wrote = written >= 1;
    }
    if (!wrote) Stall(port_id);
    if (GetAbortFlag() != 0) {
      outcome.stopped = true;
      if (channel.byte_counter <= 0) {
        outcome.result = static_cast<int>(channel.byte_counter);
      } else {
        // A command begun is completed before the channel stops.
        outcome.result = WriteComm(port_id, data + sent, count - sent);
      }
      return outcome;
    }
  }
  outcome.result = sent;
  return outcome;
}

}  // namespace transport

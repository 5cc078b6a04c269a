// The port send loop of the output channel: one string to the channel's
// COM or LPT port, within the transmit threshold and lump, held by CTS, DSR
// and XOFF, with line errors reported and the message pump kept running
// while the line stalls. A line that takes nothing for the stall time-out
// is put to the user; a line that hung up ends the job.
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "frontend/messages.h"
#include "transport/abort_flag.h"
#include "transport/com_port.h"
#include "transport/comm_errors.h"
#include "transport/comm_functions.h"
#include "transport/output_channel.h"
#include "transport/port_stall.h"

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

// After an abort, the rest of a string begun goes out in one piece, without
// flow control, so that the machine is not left in the middle of a
// command; but not to a line that hung up, failed, or takes nothing for the
// stall time-out. Returns the bytes written, negated when the write failed.
int CompleteBegunString(int port_id, const char* data, int count) {
  StallClock clock(Channel().stall_timeout_ms);
  int done = 0;
  while (done < count && !ChannelLineStatus().hung_up) {
    SendStatus r = WritePort(port_id, data + done, count - done, PortWrite::kTakenNow);
    done += std::abs(r.value);
    if (!r.done()) return -done;
    if (r.value > 0) {
      clock.Moved();
      continue;
    }
    if (clock.TimedOut()) break;
    GetCommError(port_id, &ChannelLineStatus());
    std::this_thread::sleep_for(kStallPause);
  }
  return done;
}

// Why a send that stopped stopped: the line hung up, a write failed, or the job was aborted.
SendStatus StopStatus(int value, int write_error) {
  if (ChannelLineStatus().hung_up) return SendStatus::DeviceError(value);
  if (write_error != 0) return SendStatus::OsFailure(write_error, value);
  return SendStatus::Aborted(value);
}

// A write the system refused on a line that has not hung up ends the job:
// nothing says the next one would be taken. The hang-up box comes first
// when that is what it was.
void WriteFailed(int port_id, const SendStatus& r) {
  ReportCommErrors(port_id, Channel().error_report_mask);
  if (GetAbortFlag() != 0) return;
  ReportMessage(kMessageDebug, "write to the port failed: errno %d", r.os_error);
  SetAbort(1);
}

}  // namespace

PortSendOutcome SendToComPort(const char* data, int count) {
  OutputChannel& channel = Channel();
  const int port_id = channel.port_id;
  PortSendOutcome outcome;
  StallClock stall(channel.stall_timeout_ms);
  int sent = 0;
  int write_error = 0;
  bool stall_cancelled = false;  // the line took nothing for a whole time-out: nothing more is tried
  while (sent < count) {
    outcome.status_word = static_cast<uint32_t>(ReportCommErrors(port_id, channel.error_report_mask));
    const comm::LineStatus& line = ChannelLineStatus();
    const int room = static_cast<int>(channel.transmit_threshold) - static_cast<int>(line.out_queue);
    const int chunk = ChunkFor(count - sent, room, channel.transmit_lump);
    bool wrote = false;
    if (room > 0 && (line.holds & kHoldsThatStopOutput) == 0) {
      SendStatus r = WritePort(port_id, data + sent, chunk, PortWrite::kTakenNow);
      sent += std::abs(r.value);
      wrote = r.value >= 1;
      if (r.code == SendCode::kOsFailure || (r.code == SendCode::kDeviceError && r.value < 0)) {
        WriteFailed(port_id, r);
        if (!ChannelLineStatus().hung_up) write_error = r.os_error != 0 ? r.os_error : EIO;
      }
    }
    if (wrote) {
      stall.Moved();
    } else {
      Stall(port_id);
      // A line held by the user's Pause is not stalled: it waits for the user.
      if (channel.paused) stall.Moved();
      if (GetAbortFlag() == 0 && stall.TimedOut()) {
        if (AskAboutStall(ChannelLineStatus().holds)) {
          stall.Moved();
        } else {
          stall_cancelled = true;
        }
      }
    }
    if (GetAbortFlag() != 0) {
      int value = channel.byte_counter <= 0 ? static_cast<int>(channel.byte_counter)
                  : stall_cancelled       ? 0
                                          : CompleteBegunString(port_id, data + sent, count - sent);
      outcome.status = StopStatus(value, write_error);
      return outcome;
    }
  }
  outcome.status = SendStatus::Done(sent);
  return outcome;
}

}  // namespace transport

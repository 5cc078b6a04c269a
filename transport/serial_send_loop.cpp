// The port send loop of the output channel: one string to the channel's
// COM or LPT port in blocks, a serial port's within the transmit threshold,
// held by CTS, DSR and XOFF, with line errors reported and the message pump kept running
// while the line stalls. A line that takes nothing for the stall time-out
// is put to the user; a line that hung up ends the job.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "host/messages.h"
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

// The most bytes one write hands a parallel port: it reports no output
// queue for the threshold to bound, and its write time-out bounds how long
// one write may wait.
constexpr int kParallelBlock = 65536;

// The room the last look at a serial line found, less what the loop wrote
// since: it still holds while nothing else reached the port (its queue only
// empties meanwhile), so short strings in a row share one look.
struct CarriedRoom {
  int port_id = kNoPort;
  int room = 0;
  uint64_t changes = 0;       // PortChangeCount() after the loop's last write
  uint32_t status_word = 0;   // the errors that look reported
};
CarriedRoom g_carried;

bool TakeCarriedRoom(int port_id, int* room, uint32_t* status_word) {
  if (g_carried.port_id != port_id || g_carried.changes != PortChangeCount() || g_carried.room <= 0) return false;
  *room = g_carried.room;
  *status_word = g_carried.status_word;
  return true;
}

void CarryRoom(int port_id, int room, uint32_t status_word) {
  g_carried = CarriedRoom{port_id, room, PortChangeCount(), status_word};
}

// What one look at the line lets the loop write: up to the transmit
// threshold of a serial port's output queue, a block to a parallel port.
int RoomFor(const OutputChannel& channel, const comm::LineStatus& line) {
  if (channel.port_id >= kLptPortIdBase) return kParallelBlock;
  return static_cast<int>(channel.transmit_threshold) - static_cast<int>(line.out_queue);
}

// The longest pause of a line whose queue is full: messages are pumped at
// least this often.
constexpr auto kLongestQueuePause = std::chrono::milliseconds(10);

// How long `queued` bytes take to half empty at the line's rate (ten bits a
// byte); kStallPause when the rate is not known, never longer than
// kLongestQueuePause. *baud is looked up once (0: not yet).
std::chrono::microseconds QueuePause(int port_id, uint32_t queued, uint32_t* baud) {
  if (*baud == 0) {
    comm::LineState state;
    *baud = GetCommLineState(port_id, &state) == 0 && state.baud_rate > 0 ? state.baud_rate : UINT32_MAX;
  }
  if (*baud == UINT32_MAX) return kStallPause;
  auto pause = std::chrono::microseconds(static_cast<long long>(queued) * 5 * 1000000 / *baud);
  return std::clamp<std::chrono::microseconds>(pause, kStallPause, kLongestQueuePause);
}

// A line whose own buffer refused bytes: the time it takes to send them,
// or the threshold's worth when that is more, so that the next write finds
// room for more than a few bytes.
std::chrono::microseconds RefusedPause(int port_id, int refused, uint32_t* baud) {
  const int bytes = std::max<int>(refused, Channel().transmit_threshold);
  return QueuePause(port_id, static_cast<uint32_t>(2 * bytes), baud);
}

// A stalled pass: a port that has not taken a byte yet reports every
// error but a full queue and a printer time-out; then messages are pumped
// and the pass sleeps for `pause`.
void Stall(int port_id, std::chrono::microseconds pause) {
  if (Channel().byte_counter == 0) ReportCommErrors(port_id, kStallErrorReportMask);
  GetAbort();
  std::this_thread::sleep_for(pause);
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
  uint32_t baud = 0;             // the line's rate, looked up at the first full queue
  while (sent < count) {
    int room = 0;
    const bool serial = port_id < kLptPortIdBase;
    if (!serial || !TakeCarriedRoom(port_id, &room, &outcome.status_word)) {
      outcome.status_word = static_cast<uint32_t>(ReportCommErrors(port_id, channel.error_report_mask));
      room = RoomFor(channel, ChannelLineStatus());
    }
    g_carried.port_id = kNoPort;
    const comm::LineStatus& line = ChannelLineStatus();
    bool wrote = false;
    int refused = 0;  // bytes the port did not take: its own buffer is full
    // The room one look at the line found goes out in one write: the queue
    // only empties meanwhile, so it is never overfilled, and a hold seen by
    // the next look stops the output after at most that room.
    if (room > 0 && sent < count && (line.holds & kHoldsThatStopOutput) == 0) {
      const int chunk = std::min(count - sent, room);
      SendStatus r = WritePort(port_id, data + sent, chunk, PortWrite::kTakenNow);
      sent += std::abs(r.value);
      wrote = r.value >= 1;
      if (r.code == SendCode::kOsFailure || (r.code == SendCode::kDeviceError && r.value < 0)) {
        WriteFailed(port_id, r);
        if (!ChannelLineStatus().hung_up) write_error = r.os_error != 0 ? r.os_error : EIO;
      } else {
        refused = chunk - std::abs(r.value);
        if (serial && refused == 0) CarryRoom(port_id, room - chunk, outcome.status_word);
      }
    }
    if (wrote) {
      stall.Moved();
      // A serial port's full buffer takes the line's time for the refused
      // bytes to make room (a parallel port's write waits for room itself).
      if (refused > 0 && serial && GetAbortFlag() == 0) Stall(port_id, RefusedPause(port_id, refused, &baud));
    } else {
      // A full queue that is moving is waited for by the line's rate.
      const comm::LineStatus& now = ChannelLineStatus();
      // The device's XOFF (or a line whose buffer takes nothing, which
      // looks the same) is looked at again when the line could have sent a
      // threshold's worth; CTS, DSR and the user's Pause soon.
      const bool not_held = (now.holds & kHoldsThatStopOutput) == 0;
      const bool queue_full = not_held && room <= 0 && now.out_queue > 0;
      const bool xoff = (now.holds & kHoldsThatStopOutput) == comm::kHoldXoff && !channel.paused;
      Stall(port_id, queue_full                        ? QueuePause(port_id, now.out_queue, &baud)
                     : (refused > 0 && not_held) || xoff ? RefusedPause(port_id, refused, &baud)
                                                          : kStallPause);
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
      // Held (the rest of a begun line, an aborted job's last commands):
      // the string goes out whole even before the first byte of the job.
      const bool held = AbortHeld();
      int value = channel.byte_counter <= 0 && !held ? static_cast<int>(channel.byte_counter)
                  : stall_cancelled                 ? 0
                                                    : CompleteBegunString(port_id, data + sent, count - sent);
      if (held && write_error == 0 && value == count - sent && !ChannelLineStatus().hung_up) {
        outcome.status = SendStatus::Done(count);
        return outcome;
      }
      outcome.status = StopStatus(value, write_error);
      return outcome;
    }
  }
  outcome.status = SendStatus::Done(sent);
  return outcome;
}

}  // namespace transport

// One open serial or parallel port, behind a narrow interface: the comm
// layer (transport/comm_*) speaks only to this, so the real termios and
// printer-port code and a test line with modem lines of its own can stand
// behind the same calls. Everything runs on the caller's thread; calls block
// no longer than the port's time-outs say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/comm/line_state.h"
#include "platform/comm/line_status.h"

namespace comm {

// Line functions of Escape.
enum class LineFunction { kHoldOutput, kReleaseOutput, kRaiseRts, kDropRts, kRaiseDtr, kDropDtr };

// Result of a read or a write: the bytes moved, and whether the system
// call failed (the bytes moved before the failure still count).
struct IoResult {
  std::size_t moved = 0;
  bool failed = false;
  int error = 0;  // errno of the failed call (0 when not failed, or for a hang-up seen as end of file)
};

class Device {
 public:
  virtual ~Device() = default;

  // Reads up to count bytes under the read time-outs.
  virtual IoResult Read(void* buffer, std::size_t count) = 0;
  // Writes up to count bytes under the write time-outs.
  virtual IoResult Write(const void* data, std::size_t count) = 0;
  // Writes what the line takes at once, without waiting for it (a port
  // without such a mode writes under its time-outs).
  virtual IoResult WriteAvailable(const void* data, std::size_t count) { return Write(data, count); }
  // Discards what was received and not read. False on failure.
  virtual bool PurgeReceive() = 0;
  // Waits until what was written has left the system's buffer. False on failure.
  virtual bool DrainTransmit() = 0;
  // Discards what was written and has not left yet. False on failure.
  virtual bool PurgeTransmit() = 0;
  // Reads and clears the error word (kError* bits) and fills the line
  // status. False when the status cannot be read.
  virtual bool ReadStatus(uint32_t* errors, LineStatus* status) = 0;
  // Applies a line state; false when the port refused or did not keep it.
  virtual bool SetLineState(const LineState& state) = 0;
  // The line state as the port holds it now. False on failure.
  virtual bool GetLineState(LineState* state) = 0;
  // Carries out a line function. False on failure or when the port has no
  // such line.
  virtual bool Escape(LineFunction function) = 0;
  // Sends one byte ahead of the queued output; false when the line cannot
  // take it now.
  virtual bool TransmitImmediate(uint8_t byte) = 0;
  // True when the port reports a fault that forbids writing now (a printer
  // that is out of paper, off line, powered off, not connected or busy).
  virtual bool ReportsFault() { return false; }

  void SetTimeouts(const Timeouts& timeouts) { timeouts_ = timeouts; }
  const Timeouts& timeouts() const { return timeouts_; }
  // Events the port should note (kept only: nothing waits on them).
  void SetEventMask(uint32_t mask) { event_mask_ = mask; }
  uint32_t event_mask() const { return event_mask_; }

 private:
  Timeouts timeouts_;
  uint32_t event_mask_ = 0;
};

enum class PortKind { kSerial, kParallel };

// Why an open failed.
enum class OpenFailure { kNone, kInUse, kNotAvailable };

// Opens the device at path exclusively. Returns null with *failure set
// (kInUse when another program or another open holds the port) and errno
// holding the system's reason (DescribeOpenFailure puts it in words).
using DeviceOpener =
    std::function<std::unique_ptr<Device>(const std::string& path, PortKind kind, OpenFailure* failure)>;

std::unique_ptr<Device> OpenDevice(const std::string& path, PortKind kind, OpenFailure* failure);

// Replaces the opener (an empty one restores the system's ports); returns
// the one that was installed. For lines that cannot run here, such as a
// line with modem signals in a test.
DeviceOpener SetDeviceOpener(DeviceOpener opener);

}  // namespace comm

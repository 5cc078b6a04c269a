// A serial line with modem signals, for what a pseudo-terminal cannot show
// (it has no CTS, DSR or RLSD and reports an empty output queue): the port's
// output queue takes every byte written and empties at the line's own rate,
// `bytes_per_look` bytes each time the port's status is read, unless CTS or
// DSR output flow holds it; the test sets the modem lines and error bits and
// reads what left the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/comm/comm_device.h"

struct FakeLineState {
  std::size_t bytes_per_look = 1;
  bool cts = true;              // modem lines from the device
  bool dsr = true;
  bool rts = false;             // modem lines to the device
  bool dtr = false;
  bool output_held = false;     // held as if XOFF had come
  uint32_t errors = 0;          // error bits reported once by the next status read
  uint32_t sticky_errors = 0;   // error bits reported by every status read
  std::deque<uint8_t> queue;    // written, not yet on the line
  std::string on_line;          // what left the line, immediate characters included
  std::string immediate;        // immediate characters alone
  std::string input;            // bytes the device sends
  std::size_t most_queued = 0;  // the longest the queue has been
  std::vector<std::size_t> write_sizes;
  // An XOFF that comes once this many bytes were written (0: none), and
  // its XON after the hold was reported by xon_after_looks status reads;
  // the bytes written from the XOFF until the first status read that
  // reported it, and after that read while the hold lasted.
  std::size_t xoff_after_bytes = 0;
  int xon_after_looks = 3;
  std::size_t written = 0;
  std::size_t written_before_hold_seen = 0;
  std::size_t written_after_hold_seen = 0;
  bool hold_seen = false;
  int held_looks = 0;
  comm::LineState line_state;
  int status_reads = 0;
};

class FakeLine final : public comm::Device {
 public:
  explicit FakeLine(std::shared_ptr<FakeLineState> state) : state_(std::move(state)) {}

  comm::IoResult Read(void* buffer, std::size_t count) override;
  comm::IoResult Write(const void* data, std::size_t count) override;
  bool PurgeReceive() override;
  bool DrainTransmit() override;
  bool PurgeTransmit() override;
  bool ReadStatus(uint32_t* errors, comm::LineStatus* status) override;
  bool SetLineState(const comm::LineState& state) override;
  bool GetLineState(comm::LineState* state) override;
  bool Escape(comm::LineFunction function) override;
  bool TransmitImmediate(uint8_t byte) override;

 private:
  bool Held() const;
  void Advance();
  std::shared_ptr<FakeLineState> state_;
};

// Installs an opener that gives every port the fake line of `state`, and
// restores the system's ports when it goes.
class FakeLineOpener {
 public:
  explicit FakeLineOpener(std::shared_ptr<FakeLineState> state);
  ~FakeLineOpener();
};

#include "support/serial_fake_line.h"

#include <algorithm>

// A low CTS or DSR holds output only when its flow control is switched on; output_held holds it
// regardless.
bool FakeLine::Held() const {
  const comm::LineState& s = state_->line_state;
  return state_->output_held || (s.cts_output_flow && !state_->cts) || (s.dsr_output_flow && !state_->dsr);
}

// One tick of the line's clock: up to bytes_per_look bytes leave the queue.
void FakeLine::Advance() {
  if (Held()) return;
  // With bytes_per_look 4 and 10 bytes queued, successive ticks move 4, 4 and 2.
  for (std::size_t i = 0; i < state_->bytes_per_look && !state_->queue.empty(); ++i) {
    state_->on_line.push_back(static_cast<char>(state_->queue.front()));
    state_->queue.pop_front();
  }
}

comm::IoResult FakeLine::Read(void* buffer, std::size_t count) {
  // Never waits: with no input it returns 0 bytes, and a short input gives a short read.
  std::size_t n = std::min(count, state_->input.size());
  std::copy_n(state_->input.begin(), n, static_cast<char*>(buffer));
  state_->input.erase(0, n);
  return {n, false};
}

comm::IoResult FakeLine::Write(const void* data, std::size_t count) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  state_->queue.insert(state_->queue.end(), bytes, bytes + count);
  state_->most_queued = std::max(state_->most_queued, state_->queue.size());
  state_->write_sizes.push_back(count);
  if (state_->output_held) (state_->hold_seen ? state_->written_after_hold_seen : state_->written_before_hold_seen) += count;
  state_->written += count;
  if (state_->xoff_after_bytes != 0 && state_->written >= state_->xoff_after_bytes && !state_->hold_seen) {
    state_->output_held = true;
  }
  return {count, false};
}

bool FakeLine::PurgeReceive() {
  state_->input.clear();
  return true;
}

// Waits until the queue has left, as a real line would, unless the line is
// held or stuck (rate 0): the test would then hang, so the queue stays.
bool FakeLine::DrainTransmit() {
  if (Held() || state_->bytes_per_look == 0) return true;
  while (!state_->queue.empty()) Advance();
  return true;
}

bool FakeLine::PurgeTransmit() {
  state_->queue.clear();
  return true;
}

bool FakeLine::ReadStatus(uint32_t* errors, comm::LineStatus* status) {
  ++state_->status_reads;
  Advance();
  const comm::LineState& s = state_->line_state;
  uint32_t holds = 0;
  if (s.cts_output_flow && !state_->cts) holds |= comm::kHoldCts;
  if (s.dsr_output_flow && !state_->dsr) holds |= comm::kHoldDsr;
  if (state_->output_held) {
    holds |= comm::kHoldXoff;
    state_->hold_seen = true;
    if (state_->xoff_after_bytes != 0 && ++state_->held_looks > state_->xon_after_looks) {
      state_->output_held = false;  // the XON: this look still reports the hold
    }
  }
  *errors = state_->errors | state_->sticky_errors;
  state_->errors = 0;
  status->holds = holds;
  status->in_queue = static_cast<uint32_t>(state_->input.size());
  status->out_queue = static_cast<uint32_t>(state_->queue.size());
  return true;
}

bool FakeLine::SetLineState(const comm::LineState& state) {
  state_->line_state = state;
  // Any control setting other than disable raises the line, handshake modes included.
  state_->dtr = state.dtr_control != comm::kLineDisable;
  state_->rts = state.rts_control != comm::kLineDisable;
  return true;
}

bool FakeLine::GetLineState(comm::LineState* state) {
  *state = state_->line_state;
  return true;
}

bool FakeLine::Escape(comm::LineFunction function) {
  switch (function) {
    case comm::LineFunction::kHoldOutput: state_->output_held = true; break;
    case comm::LineFunction::kReleaseOutput: state_->output_held = false; break;
    case comm::LineFunction::kRaiseRts: state_->rts = true; break;
    case comm::LineFunction::kDropRts: state_->rts = false; break;
    case comm::LineFunction::kRaiseDtr: state_->dtr = true; break;
    case comm::LineFunction::kDropDtr: state_->dtr = false; break;
  }
  return true;
}

bool FakeLine::TransmitImmediate(uint8_t byte) {
  // Skips the queue and ignores a hold, so the byte reaches the line ahead of everything still
  // queued.
  state_->on_line.push_back(static_cast<char>(byte));
  state_->immediate.push_back(static_cast<char>(byte));
  return true;
}

FakeLineOpener::FakeLineOpener(std::shared_ptr<FakeLineState> state) {
  // The lambda keeps its own shared pointer, so every device opened works on the same state, which
  // outlives a closed port.
  comm::SetDeviceOpener([state](const std::string&, comm::PortKind, comm::OpenFailure* failure) {
    *failure = comm::OpenFailure::kNone;
    return std::make_unique<FakeLine>(state);
  });
}

FakeLineOpener::~FakeLineOpener() { comm::SetDeviceOpener({}); }

// Line status, line state, time-outs, event mask and immediate characters
// of an open comm port.
#include "platform/comm/comm_device.h"
#include "platform/comm/mode_text.h"
#include "transport/comm_functions.h"
#include "transport/comm_port_table.h"

namespace transport {

// The result is the error bits, but 0 also comes back when the port is not open or its status
// cannot be read. In both cases *status stays as the caller left it.
uint32_t GetCommError(int port_id, comm::LineStatus* status) {
  comm::Device* device = FindCommPort(port_id);
  if (device == nullptr) return 0;
  uint32_t errors = 0;
  comm::LineStatus now;
  if (!device->ReadStatus(&errors, &now)) return 0;
  if (status != nullptr) *status = now;
  return errors;
}

// Gives 0 whether or not the port is open, so the result does not show that the mask was set.
int SetCommEventMask(int port_id, uint32_t mask) {
  if (comm::Device* device = FindCommPort(port_id)) device->SetEventMask(mask);
  return 0;
}

// Works on the text alone and touches no port; the parsed state takes effect once it is passed to
// SetCommLineState.
int BuildCommState(const char* mode_text, comm::LineState* state) {
  if (mode_text == nullptr || state == nullptr) return -1;
  return comm::ParseModeText(mode_text, state) ? 0 : -1;
}

int SetCommLineState(int port_id, const comm::LineState& state) {
  comm::Device* device = FindCommPort(port_id);
  if (device == nullptr) return -1;
  return device->SetLineState(state) ? 0 : -1;
}

int GetCommLineState(int port_id, comm::LineState* state) {
  comm::Device* device = FindCommPort(port_id);
  if (device == nullptr || state == nullptr) return -1;
  return device->GetLineState(state) ? 0 : -1;
}

void SetCommReadTimeout(int port_id, uint32_t ms) {
  comm::Device* device = FindCommPort(port_id);
  if (device == nullptr) return;
  // Starts from the device's current time-outs so that the write fields survive; with ms 500 the
  // read fields become 0, 1 and 500.
  comm::Timeouts t = device->timeouts();
  t.read_interval = 0;
  t.read_multiplier = 1;
  t.read_constant = ms;
  device->SetTimeouts(t);
}

void SetCommWriteTimeout(int port_id, uint32_t ms) {
  comm::Device* device = FindCommPort(port_id);
  if (device == nullptr) return;
  // The read fields are carried over, so the two setters can be called in either order.
  comm::Timeouts t = device->timeouts();
  t.write_multiplier = 0;
  t.write_constant = ms;
  device->SetTimeouts(t);
}

comm::Timeouts GetCommTimeouts(int port_id) {
  comm::Device* device = FindCommPort(port_id);
  // All zeros stand for a port that is not open; a device with all time-outs at zero looks the
  // same.
  if (device == nullptr) return comm::Timeouts{0, 0, 0, 0, 0};
  return device->timeouts();
}

int PurgeCommTransmit(int port_id) {
  comm::Device* device = FindCommPort(port_id);
  if (device == nullptr) return -1;
  device->PurgeTransmit();
  return 0;
}

int SendCommImmediate(int port_id, uint8_t character) {
  comm::Device* device = FindCommPort(port_id);
  if (device == nullptr) return -1;
  NotePortChange();
  return device->TransmitImmediate(character) ? 0 : -1;
}

}  // namespace transport

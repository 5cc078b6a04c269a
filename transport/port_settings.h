// The device's [Port Setup] numbers that opening an output channel takes,
// read once into one value when a job opens its channel (StartPrinter), as
// the setup dialog may have changed them since the driver loaded.
#pragma once

#include <cstdint>
#include <optional>

namespace transport {

struct PortSettings {
  int byte_limit = 0;            // "ByteLimit": bytes sent before the channel waits (0: no limit)
  int transmit_threshold = 100;  // "TXThreshold": free bytes of the port's queue before more is sent
  int transmit_lump = 1;         // "TXLumps": bytes handed to the port at a time
  uint32_t stall_timeout_ms = 0;  // "StallTimeout" when above 0, else kDefaultStallTimeoutMs
  bool use_dos_device = false;   // "Use DOS Device": write the port's device file
  int report_error = 0;          // "ReportError", "EventMask", "TransmitBufSize", "ReceiveBufSize":
  int event_mask = 0;            //   how the serial port is opened
  int transmit_size = 2048;
  int receive_size = 512;
  int comm_function = 0;             // "CommFunction": a control function sent once the channel is open (0: none)
  std::optional<int> update_freq;    // "UpdateFreq": bytes between progress updates, when given
};

// Reads the values from the device ini now into the loaded copy and
// returns it.
const PortSettings& ReadPortSettings();

// The values as last read (the defaults before the first read).
const PortSettings& LoadedPortSettings();

}  // namespace transport

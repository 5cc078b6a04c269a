// A parallel port behind the comm device interface: writes and printer
// status through platform/comm/parallel_port.h, opened exclusively. It has
// no input, no line state and no modem lines.
#pragma once

#include <memory>
#include <string>

#include "platform/comm/comm_device.h"

namespace comm {

// Opens the printer device, FIFO or file at path; null with *failure set.
std::unique_ptr<Device> OpenParallelDevice(const std::string& path, OpenFailure* failure);

// True when a raw printer status byte (LPGETSTATUS) forbids writing: out of
// paper, not selected (off line), busy, or reporting an error (powered off,
// not connected).
bool PrinterStatusForbidsWriting(int status);

}  // namespace comm

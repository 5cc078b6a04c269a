// A serial port on POSIX termios: a tty device (a serial port, a USB
// adapter, a pseudo-terminal) opened exclusively (TIOCEXCL and an flock), in
// raw binary mode. Queue lengths come from TIOCOUTQ and FIONREAD, line
// errors from the kernel's error counters, holds from the modem lines and
// the output-flow state, RTS and DTR from TIOCMBIS/TIOCMBIC, output holds
// from tcflow. A line without modem signals (a pseudo-terminal) simply has
// no modem holds and ignores RTS/DTR settings of a line state.
#pragma once

#include <memory>
#include <string>

#include "platform/comm/comm_device.h"

namespace comm {

// Opens the tty at path; null with *failure set on failure (kInUse when the
// port is held by another open).
std::unique_ptr<Device> OpenPosixSerialDevice(const std::string& path, OpenFailure* failure);

}  // namespace comm

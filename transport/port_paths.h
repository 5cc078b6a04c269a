// Where the ports of the interface live on this system: COM1..COM4 and
// LPT1..LPT2 map to device paths from the application ini [Ports] (keys
// "COM1" ... "LPT2"), defaulting to /dev/ttyS0../dev/ttyS3 and /dev/lp0,
// /dev/lp1. A USB adapter, a pseudo-terminal or (for LPT) a FIFO or plain
// file is configured there.
#pragma once

#include <string>

namespace comm {

// Default device path of a port name ("COM1".."COM4", "LPT1", "LPT2", any
// case); "" for any other name.
std::string DefaultPortPath(const char* port_name);

// Device path of a port name: the application ini [Ports] entry when set,
// else the default. "" for a name that is not a port.
std::string PortDevicePath(const char* port_name);

// Opens LPTn (n = 1 or 2) at its device path as comm::OpenParallelPath
// does; -1 with errno ENODEV for a bad n.
int OpenParallelPort(int lpt_number, int wait_ms = 2000);

}  // namespace comm

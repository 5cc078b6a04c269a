// EscapeComm: line functions of an open port, and the counts of printer
// queues and serial ports.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "host/host.h"
#include "platform/comm/comm_device.h"
#include "transport/port_paths.h"
#include "platform/print/print_queue.h"
#include "transport/comm_functions.h"
#include "transport/comm_port_table.h"

namespace transport {
namespace {

constexpr int kMostSerialPortsCounted = 9;

// Device path of COMn for counting: COM1-COM4 as the comm layer opens them;
// COM5-COM9 from [Ports] "COMn", else /dev/ttyS<n-1>.
std::string SerialPathForCount(int n) {
  std::string name = "COM" + std::to_string(n);
  if (n <= 4) return comm::PortDevicePath(name.c_str());
  char path[TES_MAX_PATH] = {};
  if (host::GetStringHarlund("Ports", name.c_str(), path, sizeof path) != 0 && path[0] != '\0') return path;
  return "/dev/ttyS" + std::to_string(n - 1);
}

// True when COMn is there: open in this program, or a device that opens.
bool SerialPortPresent(int n) {
  if (FindCommPort(n - 1) != nullptr) return true;
  std::string path = SerialPathForCount(n);
  if (path.empty()) return false;
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

// COM1, COM2, ... that are present, counted up to the first missing one.
int CountSerialPorts() {
  int count = 0;
  while (count < kMostSerialPortsCounted && SerialPortPresent(count + 1)) ++count;
  return count;
}

int LineFunction(int port_id, comm::LineFunction function) {
  comm::Device* device = FindCommPort(port_id);
  if (device == nullptr) return -1;
  return device->Escape(function) ? 0 : -1;
}

}  // namespace

int EscapeComm(int port_id, int function) {
  switch (function) {
    case kEscapeSetXoff: return LineFunction(port_id, comm::LineFunction::kHoldOutput);
    case kEscapeSetXon: return LineFunction(port_id, comm::LineFunction::kReleaseOutput);
    case kEscapeSetRts: return LineFunction(port_id, comm::LineFunction::kRaiseRts);
    case kEscapeClearRts: return LineFunction(port_id, comm::LineFunction::kDropRts);
    case kEscapeSetDtr: return LineFunction(port_id, comm::LineFunction::kRaiseDtr);
    case kEscapeClearDtr: return LineFunction(port_id, comm::LineFunction::kDropDtr);
    case kEscapeReset: return 0;
    case kEscapeCountPrinters: return print::CountQueues();
    case kEscapeCountSerial: return CountSerialPorts();
    default: return -1;
  }
}

}  // namespace transport

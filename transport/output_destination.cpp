#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "base/copy_text.h"
#include "transport/comm_functions.h"
#include "transport/port_paths.h"
#include "transport/job_output_file.h"
#include "transport/output_channel.h"
#include "transport/printer_output.h"
#include "transport/send_output.h"

namespace {

// The path an open descriptor was opened by, from the kernel's record.
std::string DescriptorPath(int fd) {
  char buffer[PATH_MAX];
  std::string link = "/proc/self/fd/" + std::to_string(fd);
  ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace

// Where the open channel's output goes, in words for the user.
std::string transport::ChannelDestination() {
  const OutputChannel& channel = Channel();
  std::string port;
  if (channel.port_index >= kPortCom1 && channel.port_index <= kPortLpt1 + 1) {
    const char* name = PortDeviceName(channel.port_index);
    port = std::string(name) + " (" + comm::PortDevicePath(name) + ")";
  }
  if (channel.port_index == kPortWindowsDevice && transport::DeviceDocOpen()) {
    return "printer queue " + transport::DeviceDocQueue();
  }
  // A spooled job reaches its port through the spooler.
  if (channel.spool_mode != 0) return port.empty() ? "the spooler" : "the spooler for " + port;
  // An output file or a port's DOS device file.
  if (channel.file_handle >= 0) {
    std::string pending = transport::JobOutputFinalPath(channel.file_handle);  // written under a temporary name
    return pending.empty() ? DescriptorPath(channel.file_handle) : pending;
  }
  return port;
}

extern "C" int TES_API TesOutputDestination(char* buffer, int size) {
  return CopyTextOut(transport::ChannelDestination(), buffer, size);
}

extern "C" int TES_API TesOutputWriteFailure(char* buffer, int size) {
  return CopyTextOut(transport::OutputWriteFailure(), buffer, size);
}

extern "C" int TES_API TesOutputOpenFailure(char* buffer, int size) {
  return CopyTextOut(transport::LastPortOpenFailure(), buffer, size);
}

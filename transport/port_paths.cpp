#include "transport/port_paths.h"

#include <strings.h>

#include <cerrno>

#include "host/host.h"
#include "platform/comm/parallel_port.h"

namespace comm {
namespace {

struct PortPath {
  const char* name;
  const char* path;
};

constexpr PortPath kDefaults[] = {
    {"COM1", "/dev/ttyS0"}, {"COM2", "/dev/ttyS1"}, {"COM3", "/dev/ttyS2"},
    {"COM4", "/dev/ttyS3"}, {"LPT1", "/dev/lp0"},   {"LPT2", "/dev/lp1"},
};

const PortPath* FindPort(const char* port_name) {
  if (port_name == nullptr) return nullptr;
  for (const PortPath& p : kDefaults) {
    if (strcasecmp(p.name, port_name) == 0) return &p;
  }
  return nullptr;
}

}  // namespace

std::string DefaultPortPath(const char* port_name) {
  const PortPath* port = FindPort(port_name);
  return port == nullptr ? "" : port->path;
}

std::string PortDevicePath(const char* port_name) {
  const PortPath* port = FindPort(port_name);
  if (port == nullptr) return "";
  char path[4096];
  host::GetStringHarlund("Ports", port->name, path, sizeof path);
  return path[0] != '\0' ? path : port->path;
}

int OpenParallelPort(int lpt_number, int wait_ms) {
  if (lpt_number != 1 && lpt_number != 2) {
    errno = ENODEV;
    return -1;
  }
  return OpenParallelPath(PortDevicePath(lpt_number == 1 ? "LPT1" : "LPT2"), wait_ms);
}

}  // namespace comm

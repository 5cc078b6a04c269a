#include "transport/dos_device.h"

#include "host/host.h"
#include "tesout/win_types.h"
#include "transport/channel_files.h"
#include "transport/output_channel.h"

namespace transport {

std::string DosDevicePath(int port_index) {
  // The upper bound is one past LPT1, the second LPT port.
  if (port_index < kPortCom1 || port_index > kPortLpt1 + 1) return "";
  char base[TES_MAX_PATH];
  host::LoadBaseDir(base, sizeof base);
  return WithSeparator(base) + PortDeviceName(port_index) + ".DOS";
}

int OpenDosDevice(int port_index) {
  std::string path = DosDevicePath(port_index);
  if (path.empty()) return -1;
  return OpenDeviceFile(path);
}

}  // namespace transport

/*
 * Sends an open to the installed opener when there is one, otherwise to the parallel or the POSIX
 * serial code by port kind.
 */
#include "platform/comm/comm_device.h"

#include <utility>

#include "platform/comm/parallel_device.h"
#include "platform/comm/posix_serial_device.h"

namespace comm {
namespace {

DeviceOpener& InstalledOpener() {
  // Built on first use, so another file's static initialiser may already call in.
  static DeviceOpener opener;
  return opener;
}

}  // namespace

std::unique_ptr<Device> OpenDevice(const std::string& path, PortKind kind, OpenFailure* failure) {
  if (InstalledOpener()) return InstalledOpener()(path, kind, failure);
  if (kind == PortKind::kParallel) return OpenParallelDevice(path, failure);
  return OpenPosixSerialDevice(path, failure);
}

DeviceOpener SetDeviceOpener(DeviceOpener opener) { return std::exchange(InstalledOpener(), std::move(opener)); }

}  // namespace comm

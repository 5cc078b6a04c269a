// The device in use: application ini [plottersetup] "DeviceUsed", device 0
// when the key is missing. The library, the substitute host and its programs
// all read it here, through the host services, so that one job never mixes
// the settings of two devices.
#pragma once

#include "tesout/host_services.h"

// The device in use as the host's settings give it; 0 when the key or the
// settings service is missing.
inline int DeviceInUse(const TesHostServices& services) {
  constexpr int kDefaultDevice = 0;
  if (services.GetIntHarlund == nullptr) return kDefaultDevice;
  return services.GetIntHarlund("plottersetup", "DeviceUsed", kDefaultDevice);
}

// A device number that asks for the device in use (a command without
// --device); any negative number does.
inline constexpr int kDeviceInUse = -1;

// The device a command chose, or the device in use for kDeviceInUse.
inline int ChosenDevice(int device, const TesHostServices& services) {
  return device >= 0 ? device : DeviceInUse(services);
}

// Selects the device in use for the device-ini services (GGetPathDeviceInI)
// and returns its number.
inline int SelectDeviceInUse(const TesHostServices& services) {
  int device = DeviceInUse(services);
  if (services.GGetPathDeviceInI != nullptr) {
    char path[TES_MAX_PATH];
    services.GGetPathDeviceInI(path, sizeof path, device);
  }
  return device;
}

#include "apps/tesout/setup_command.h"

#include <strings.h>
#include <unistd.h>

#include <cstdio>

#include "host/device_in_use.h"
#include "host/substitute/base_directory.h"
#include "host/substitute/substitute_host.h"
#include "setup/dialog_runners.h"

namespace {

// With --device the dialog opens on that device: the device in use reads as
// it until the dialog stores a choice of its own.
int g_device = -1;
TesHostServices g_host{};

bool IsDeviceUsed(const char* section, const char* key) {
  return strcasecmp(section, "plottersetup") == 0 && strcasecmp(key, "DeviceUsed") == 0;
}

int GetIntForSetup(const char* section, const char* key, int def) {
  if (g_device >= 0 && IsDeviceUsed(section, key)) return g_device;
  return g_host.GetIntHarlund(section, key, def);
}

int WriteStringForSetup(const char* section, const char* key, const char* text) {
  if (IsDeviceUsed(section, key)) g_device = -1;
  return g_host.WriteStringHarlund(section, key, text);
}

}  // namespace

int RunSetupCommand(const std::string& base_dir, int device, std::string* error) {
  *error = substitute::OpenBaseDirectory(base_dir.c_str());
  if (!error->empty()) return 1;
  for (const std::string& notice : substitute::TakeNotices()) std::fprintf(stderr, "tesout: %s\n", notice.c_str());
  if (device >= substitute::InstalledDeviceCount()) {
    *error = "device " + std::to_string(device) + " is not installed in " + substitute::ApplicationIniPath();
    TesHostClose();
    return 1;
  }
  g_host = substitute::InstalledTable();
  g_device = device;
  TesHostServices table = g_host;
  table.GetIntHarlund = GetIntForSetup;
  table.WriteStringHarlund = WriteStringForSetup;
  substitute::InstallTable(table);
  SelectDeviceInUse(table);
  intptr_t result = TesSetupDialog(nullptr);
  for (const std::string& notice : substitute::TakeNotices()) std::fprintf(stderr, "tesout: %s\n", notice.c_str());
  TesHostClose();
  if (result != 1) {
    *error = result == 0 ? "the Plotter Setup dialog was cancelled; nothing was stored"
                         : "the Plotter Setup dialog could not be shown";
    return 1;
  }
  return 0;
}

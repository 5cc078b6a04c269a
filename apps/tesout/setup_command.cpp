#include "apps/tesout/setup_command.h"

#include <unistd.h>

#include <cstdio>

#include "tesout/device_in_use.h"
#include "host/substitute/base_directory.h"
#include "host/substitute/substitute_host.h"
#include "tesout/dialogs.h"

int RunSetupCommand(const std::string& base_dir, int device, std::string* error) {
  *error = substitute::OpenBaseDirectory(base_dir.c_str());
  if (!error->empty()) return 1;
  for (const std::string& notice : substitute::TakeNotices()) std::fprintf(stderr, "tesout: %s\n", notice.c_str());
  if (device >= substitute::InstalledDeviceCount()) {
    *error = "device " + std::to_string(device) + " is not installed in " + substitute::ApplicationIniPath();
    TesHostClose();
    return 1;
  }
  // With --device the dialog opens on that device; the stored choice
  // changes only when the dialog stores one.
  if (device >= 0) substitute::UseDeviceForCommand(device);
  SelectDeviceInUse(substitute::InstalledTable());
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

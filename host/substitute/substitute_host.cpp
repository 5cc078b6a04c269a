#include "host/substitute/substitute_host.h"

#include "host/host_services.h"

// Placeholder until the substitute host is built: installs an empty table.
extern "C" int TesHostOpen(const char* base_dir) {
  (void)base_dir;
  TesHostServices services{};
  services.size = sizeof services;
  services.version = TES_HOST_SERVICES_VERSION;
  return SetHostServices(&services);
}

extern "C" void TesHostClose(void) { SetHostServices(nullptr); }

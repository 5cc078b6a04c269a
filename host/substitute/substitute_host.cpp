#include "host/substitute/substitute_host.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "tesout/device_in_use.h"
#include "host/substitute/host_notices.h"
#include "host/substitute/host_state.h"
#include "host/substitute/view_drawing.h"

namespace {

// The base directory as an absolute path without a trailing '/', or empty
// when it is not a directory.
std::string AbsoluteDirectory(const char* base_dir) {
  if (base_dir == nullptr || *base_dir == '\0') return "";
  char resolved[PATH_MAX];
  if (realpath(base_dir, resolved) == nullptr) return "";
  struct stat st;
  if (stat(resolved, &st) != 0 || !S_ISDIR(st.st_mode)) return "";
  std::string dir = resolved;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace

extern "C" int TesHostOpen(const char* base_dir) {
  using namespace substitute;
  std::string dir = AbsoluteDirectory(base_dir);
  if (dir.empty()) return 0;
  if (State().open) TesHostClose();
  HostState& state = State();
  state = HostState{};
  state.open = true;
  state.base_dir = dir;
  TakeHostNotices();  // a new session starts with none

  TesHostServices& table = state.table;
  table.size = sizeof table;
  table.version = TES_HOST_SERVICES_VERSION;
  FillSettingsServices(table);
  FillUnitServices(table);
  FillTranslationServices(table);
  FillWindowServices(table);
  FillSiblingServices(table);
  FillDrawingServices(table);
  FillViewDrawing(table);
  if (!SetHostServices(&table)) {
    state = HostState{};
    return 0;
  }
  CreateHostWindows();
  // The device in use is selected, as the host keeps it selected.
  SelectDevice(DeviceInUse(table));
  return 1;
}

extern "C" void TesHostClose(void) {
  using namespace substitute;
  if (State().open) {
    SetHostServices(nullptr);
    DestroyHostWindows();
  }
  State() = HostState{};
  ForgetCachedProfiles();
}

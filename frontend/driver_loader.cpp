#include "tesout/job.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "generic/driver_blocks.h"
#include "frontend/job_started.h"
#include "host/messages.h"
#include "generic/null_argument.h"
#include "frontend/slot_table.h"
#include "generic/device_load_check.h"
#include "generic/device_settings.h"
#include "generic/load_templates.h"
#include "tesout/device_in_use.h"
#include "host/host.h"
#include "platform/dynlib/dynamic_library.h"
#include "platform/ui/resources/module_instance.h"

namespace {

constexpr int kSetupTextBytes = 200;   // GetDriverSpecs values
constexpr int kDriverNameBytes = 10;   // at most 9 characters
constexpr int kBaseDirBytes = 4096;

constexpr const char* kLoadCaption = "(*v*)Loading Driver";

CoordinateVariant ChosenVariant() { return IsDouble() ? CoordinateVariant::kDouble : CoordinateVariant::kLong; }
CoordinateVariant OtherVariant() { return IsDouble() ? CoordinateVariant::kLong : CoordinateVariant::kDouble; }

// [Setup] "driver", or the host's device name when it is empty; at most 9 characters.
void ReadDriverName(char* name) {
  host::GetStringDeviceNull("Setup", "driver", name, kDriverNameBytes);
  if (name[0] == '\0') host::GetDeviceName(name, kDriverNameBytes);
  name[kDriverNameBytes - 1] = '\0';
}

// Releases the library of each binding. Its slots
// pointed into the released library, so they are emptied as well.
void ReleaseDriverLibraries() {
  for (CoordinateVariant v : {CoordinateVariant::kLong, CoordinateVariant::kDouble}) {
    DriverBinding& b = Binding(v);
    if (b.library <= kHighestNonLibraryHandle) continue;
    dynlib::Release(b.library);
    ClearSlots(v);
    b.library = kNoLibrary;
  }
}

// Refuses the driver names that are never loaded, with their message. False when the load stops.
bool AcceptDriverName(const char* name) {
  if (std::strcmp(name, "xenetech") == 0 && dynlib::IsWindowsNtFamily()) {
    ShowPortMessage(kPortMessageOk, kLoadCaption, "(*v*)Driver Not Implemented under Windows NT");
    return false;
  }
  if (std::strcmp(name, "unknown") == 0) {
    ShowPortMessage(kPortMessageOk, kLoadCaption, "(*v*)Driver Not Found in tesmira5.ini");
    return false;
  }
  return true;
}

// Loads <base dir>/<name>.so into the chosen binding. A missing file
// leaves the generic driver serving the device; false for any other failure.
bool LoadDriverLibrary(const char* base_dir, const char* name) {
  DriverBinding& chosen = Binding(ChosenVariant());
  Binding(OtherVariant()).library = kNoLibrary;
  dynlib::LoadResult r = dynlib::LoadDriverLibrary(base_dir, name);
  if (r.status == dynlib::LoadStatus::kLoaded) {
    chosen.library = r.handle;
    return true;
  }
  if (r.status == dynlib::LoadStatus::kFileNotFound) {
    ShowPortMessage(kPortMessageOk, kLoadCaption, "(*v*)Driver DLL not found");
    // Every slot gets its default: the generic driver serves the device, and
    // the load succeeds as such.
    chosen.library = kBuiltInMarker;
    return true;
  }
  chosen.library = kNoLibrary;
  ShowPortMessage(kPortMessageOk, kLoadCaption, "(*v*)DLL error Type %d", r.error_code);
  return false;
}

// The export finder over the chosen binding's library.
void* FindDriverExport(const char* slot_name, void* context) {
  return dynlib::FindExport(*static_cast<int32_t*>(context), slot_name);
}

void BindChosenSlots() {
  DriverBinding& chosen = Binding(ChosenVariant());
  int32_t handle = chosen.library;
  if (handle > kHighestNonLibraryHandle) {
    BindSlots(ChosenVariant(), &FindDriverExport, &handle);
  } else {
    BindSlots(ChosenVariant(), nullptr, nullptr);
  }
}

// GetLibraryInstance's file name as a driver library name: ".dll" and ".so" dropped.
std::string LibraryBaseName(const char* file_name) {
  std::string name = file_name == nullptr ? "" : file_name;
  for (const char* suffix : {".dll", ".DLL", ".so"}) {
    std::size_t n = std::strlen(suffix);
    if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0) {
      name.resize(name.size() - n);
      break;
    }
  }
  return name;
}

// The module whose resources hold the driver library's own templates: the
// module of any of its slot exports. The built-in marker, no library, or a
// library that exports no slot has no templates of its own; the handle
// itself then stands for it and names no module.
HINSTANCE DriverResourceInstance(int32_t handle) {
  HINSTANCE none = reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(handle));
  if (handle <= kHighestNonLibraryHandle) return none;
  const bool dbl = IsDouble();
  for (int order = 0; order < kSlotCount; ++order) {
    const SlotNames& names = SlotName(order);
    void* found = dynlib::FindExport(handle, dbl ? names.double_name : names.long_name);
    if (found != nullptr) return resources::InstanceOf(found);
  }
  return none;
}

}  // namespace

extern "C" int32_t TES_API DEV_Load(void) {
  int device = SelectDeviceInUse(host::Services());
  const DeviceSettings& settings = ReadDeviceSettings();
  if (!settings.named) {
    host::WarnToReInstallDriver(device);
    return 0;
  }
  CheckDeviceTemplates();
  if (!AcceptDeviceSettings()) return 0;
  char base_dir[kBaseDirBytes];
  host::LoadBaseDir(base_dir, sizeof base_dir);
  SetCoordinateVariantFlag(settings.send_double);
  char name[kDriverNameBytes];
  ReadDriverName(name);
  ReleaseDriverLibraries();
  if (!AcceptDriverName(name)) return 0;
  SetJobStarted(false);
  SetGenericFlag(settings.generic);
  if (GenericFlag() != 0) {
    Binding(ChosenVariant()).library = kBuiltInMarker;
    Binding(OtherVariant()).library = kNoLibrary;
  } else if (!LoadDriverLibrary(base_dir, name)) {
    return 0;
  }
  if (!PrepareDriverBlocks()) return 0;
  LoadCommandTemplates(GenericConfigBlock(), "Generic");
  BindChosenSlots();
  DriverBinding& chosen = Binding(ChosenVariant());
  std::snprintf(chosen.driver_name, sizeof chosen.driver_name, "%s", name);
  return chosen.library;
}

extern "C" void TES_API DEV_Unload(void) {
  ReleaseDriverLibraries();
  ReleaseDriverBlocks();
}

extern "C" int32_t TES_API IsModeDouble(void) { return CoordinateVariantFlag(); }

extern "C" int32_t TES_API GetDriverSpecs(const char* key, double* out) {
  if (NullArgument("GetDriverSpecs", {key, out})) return 0;
  if (strcasecmp(key, "page") == 0) {
    // The page by its one reader: whole numbers only.
    PageSetting page = ReadPageSetting();
    out[0] = page.length * 0.001;
    out[1] = page.width * 0.001;
    out[2] = page.resolution;
    return page.fields;
  }
  char text[kSetupTextBytes];
  host::GetStringDevice("Setup", key, text, sizeof text);
  // Read as doubles: a float would lose digits of a scale or a limit.
  double v[3] = {0, 0, 0};
  int n = std::sscanf(text, "%lf,%lf,%lf", &v[0], &v[1], &v[2]);
  if (n < 0) n = 0;
  if (strcasecmp(key, "DeviceLimits") == 0) {
    out[0] = v[0] * 0.001;
    out[1] = v[1] * 0.001;
    out[2] = v[2] * 0.001;
  } else if (strcasecmp(key, "Scale") == 0) {
    out[0] = v[0];
    out[1] = v[1];
    out[2] = v[2];
  } else if (strcasecmp(key, "Zres") == 0) {
    out[0] = v[0];
  }
  return n;
}

extern "C" int32_t TES_API GetLibraryInstance(const char* file_name) {
  if (NullArgument("GetLibraryInstance", {file_name})) return 0;
  char base_dir[kBaseDirBytes];
  host::LoadBaseDir(base_dir, sizeof base_dir);
  dynlib::LoadResult r = dynlib::LoadDriverLibrary(base_dir, LibraryBaseName(file_name));
  if (r.status != dynlib::LoadStatus::kLoaded) return 0;
  dynlib::Release(r.handle);
  return r.handle;
}

extern "C" intptr_t TES_API DEV_MoveCtrlDlg(HWND owner, HINSTANCE caller_instance) {
  if (DEV_Load() == 0) return 0;
  DLGPROC procedure = Slots().MoveCtrlDlg;
  HINSTANCE driver = DriverResourceInstance(ChosenBinding().library);
  intptr_t result = host::AdjDialogBoxParam(driver, "PLOTPARAMETERS", owner, procedure, 0);
  if (result == -1 || GenericFlag() != 0) {
    result = host::AdjDialogBoxParam(caller_instance, "PLOTPARAMETERS", owner, procedure, 1);
  }
  return result;
}

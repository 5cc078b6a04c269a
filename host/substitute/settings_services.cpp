// Settings services: the application ini and the selected device's ini.
#include <strings.h>

#include <cstdio>
#include <string>

#include "host/substitute/host_notices.h"
#include "host/substitute/host_state.h"
#include "host/substitute/substitute_host.h"

namespace substitute {
namespace {

bool Usable(const char* section, const char* key) { return section != nullptr && key != nullptr; }

bool IsDeviceUsed(const char* section, const char* key) {
  return strcasecmp(section, "plottersetup") == 0 && strcasecmp(key, "DeviceUsed") == 0;
}

// A stored choice of device ends the command's own.
void NoteWrite(const char* section, const char* key) {
  if (IsDeviceUsed(section, key)) State().command_device = kNoDevice;
}

// An absent device ini and a null name end in def just as a missing key does, so a caller cannot
// tell these cases apart by the result.
int GetIntDevice(const char* section, const char* key, int def) {
  std::optional<HostProfile> ini = DeviceIni();
  if (!ini || !Usable(section, key)) return def;
  return ini->GetInt(section, key, def);
}

int GetIntHarlund(const char* section, const char* key, int def) {
  if (!State().open || !Usable(section, key)) return def;
  if (State().command_device != kNoDevice && IsDeviceUsed(section, key)) return State().command_device;
  return ApplicationIni().GetInt(section, key, def);
}

// Shared by both string services. The buffer is emptied before the checks, so a caller that
// ignores the returned 0 still finds a terminated empty text; with size below 1 nothing is
// written.
int ReadString(const std::optional<HostProfile>& ini, const char* section, const char* key, char* buffer, int size) {
  CopyToBuffer("", buffer, size);
  if (!ini || !Usable(section, key)) return 0;
  return ini->CopyString(section, key, "", buffer, size);
}

int GetStringDevice(const char* section, const char* key, char* buffer, int size) {
  return ReadString(DeviceIni(), section, key, buffer, size);
}

// While the host is closed ini stays empty, and ReadString then takes the same path as for a
// missing device ini: empty text, result 0.
int GetStringHarlund(const char* section, const char* key, char* buffer, int size) {
  std::optional<HostProfile> ini;
  if (State().open) ini = ApplicationIni();
  return ReadString(ini, section, key, buffer, size);
}

int WriteStringDevice(const char* section, const char* key, const char* text) {
  std::optional<HostProfile> ini = DeviceIni();
  if (!ini || !Usable(section, key)) return 0;
  // A null text removes the key, as the classic profile API does.
  if (text == nullptr) return ini->RemoveKey(section, key) ? 1 : 0;
  return ini->WriteString(section, key, text) ? 1 : 0;
}

int WriteStringHarlund(const char* section, const char* key, const char* text) {
  if (!State().open || !Usable(section, key)) return 0;
  NoteWrite(section, key);
  if (text == nullptr) return ApplicationIni().RemoveKey(section, key) ? 1 : 0;
  return ApplicationIni().WriteString(section, key, text) ? 1 : 0;
}

int WriteIntHarlund(const char* section, const char* key, int value) {
  if (!State().open || !Usable(section, key)) return 0;
  NoteWrite(section, key);
  return ApplicationIni().WriteInt(section, key, value) ? 1 : 0;
}

// Asking for a path also selects the device, so later device-ini reads and writes go to it. When
// the device is not installed the selection stays, the buffer holds an empty text and the result
// is 0.
int GGetPathDeviceInI(char* buffer, int size, int device) {
  CopyToBuffer("", buffer, size);
  return SelectDevice(device) ? (CopyToBuffer(State().device_ini_path, buffer, size), 1) : 0;
}

void GetDeviceNameService(char* buffer, int size) { CopyToBuffer(DeviceName(), buffer, size); }

void GetApplicationName(char* buffer, int size) { CopyToBuffer("Tesmira", buffer, size); }

void LoadBaseDir(char* buffer, int size) { CopyToBuffer(State().base_dir, buffer, size); }

}  // namespace

int InstalledDeviceCount() {
  if (!State().open) return 0;
  int count = ApplicationIni().GetInt("plottersetup", "NumberDevices", 0);
  if (count <= kMaxDevices) {
    // Forgetting the reported count here means that a file going from 300 to 2 and back to 300
    // gets its notice again.
    State().capped_device_count = 0;
    return count < 0 ? 0 : count;
  }
  // This runs at each lookup of a device path, so the notice is tied to the value: 300 is reported
  // once however often it is read, and a change to 400 is reported anew.
  if (State().capped_device_count != count) {
    State().capped_device_count = count;
    HostNotice(ApplicationIniPath() + ": NumberDevices=" + std::to_string(count) + " is more than " +
               std::to_string(kMaxDevices) + "; only devices 0 to " + std::to_string(kMaxDevices - 1) + " are used");
  }
  return kMaxDevices;
}

// With no device ini to speak of there is nothing unusable, so that case counts as true.
bool SelectedDeviceIniUsable() {
  std::optional<HostProfile> ini = DeviceIni();
  return !ini || ini->Usable();
}

std::vector<std::string> TakeNotices() { return TakeHostNotices(); }

// Depends on State().open, which TesHostOpen therefore sets before it selects a device. Valid
// numbers run from 0 to the count less one: NumberDevices=2 admits Device0 and Device1, and a
// Device2 entry is ignored.
std::string DeviceIniPath(int device) {
  if (!State().open || device < 0) return "";
  if (device >= InstalledDeviceCount()) return "";
  HostProfile app = ApplicationIni();
  std::string path = app.GetString("plottersetup", "Device" + std::to_string(device), "");
  if (path.empty()) return "";
  // Relative to the base directory; an absolute path stands as written.
  return path.front() == '/' ? path : State().base_dir + "/" + path;
}

bool SelectDevice(int device) {
  std::string path = DeviceIniPath(device);
  if (path.empty()) return false;
  // Number and path change together, and only once a path was found. The path is kept as resolved
  // here, so a later edit of the Device entry takes effect at the next selection.
  State().selected_device = device;
  State().device_ini_path = path;
  return true;
}

bool UseDeviceForCommand(int device) {
  if (device < 0 || device >= InstalledDeviceCount() || !SelectDevice(device)) return false;
  State().command_device = device;
  return true;
}

std::string DeviceName() {
  const HostState& state = State();
  if (state.selected_device == kNoDevice) return "";
  std::string name =
      ApplicationIni().GetString("plottersetup", "DeviceName" + std::to_string(state.selected_device), "");
  if (!name.empty()) return name;
  std::string file = state.device_ini_path.substr(state.device_ini_path.rfind('/') + 1);
  std::size_t dot = file.rfind('.');
  return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

void FillSettingsServices(TesHostServices& table) {
  table.GetIntDevice = GetIntDevice;
  table.GetIntHarlund = GetIntHarlund;
  table.GetStringDevice = GetStringDevice;
  table.GetStringHarlund = GetStringHarlund;
  // Both string reads leave an empty text when the key is missing.
  table.GetStringDeviceNull = GetStringDevice;
  table.WriteStringDevice = WriteStringDevice;
  table.WriteStringHarlund = WriteStringHarlund;
  table.WriteIntHarlund = WriteIntHarlund;
  table.GGetPathDeviceInI = GGetPathDeviceInI;
  table.GetDeviceName = GetDeviceNameService;
  table.GetApplicationName = GetApplicationName;
  table.LoadBaseDir = LoadBaseDir;
}

}  // namespace substitute

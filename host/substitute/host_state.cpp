/*
 * Keeps the host's state in one object and answers the other files' questions from it. The ini
 * accessors build a new HostProfile from the current paths at each call, so they follow a change
 * of device.
 */
#include "host/substitute/host_state.h"

#include "host/substitute/substitute_host.h"

namespace substitute {

HostState& State() {
  static HostState state;
  return state;
}

HostProfile ApplicationIni() { return HostProfile(ApplicationIniPath()); }

std::optional<HostProfile> DeviceIni() {
  // A device path counts only while the host is open.
  if (!State().open || State().device_ini_path.empty()) return std::nullopt;
  return HostProfile(State().device_ini_path);
}

const std::string& BaseDir() { return State().base_dir; }

std::string ApplicationIniPath() { return State().open ? State().base_dir + "/tesmira5.ini" : std::string(); }

HWND MainWindow() { return State().main_window; }
HWND ViewWindow() { return State().view_window; }
HWND StatusBarWindow() { return State().status_bar; }

int SelectedDevice() { return State().selected_device; }

const std::string& SelectedDeviceIniPath() { return State().device_ini_path; }

HostRecord Record() {
  const HostState& s = State();
  return HostRecord{s.hide_ui_count, s.show_ui_count,  s.windows_disabled,
                    s.status_code,   s.status_value,   s.status_updates,
                    static_cast<int>(s.modeless.size())};
}

TesHostServices InstalledTable() { return State().table; }

int InstallTable(const TesHostServices& table) {
  if (!State().open) return 0;
  // Copied first, so that SetHostServices is given the address of the state's own table, which
  // outlives the caller's.
  State().table = table;
  return SetHostServices(&State().table);
}

}  // namespace substitute

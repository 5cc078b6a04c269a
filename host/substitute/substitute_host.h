// The substitute host: implements the host services on a base directory, so
// that the library runs without its original host application.
//
// Settings live in <base>/tesmira5.ini (the application ini, which also holds
// the sections "ports" and "devices" of the Windows profile) and in one ini
// per device, named by [plottersetup] "Device<n>" relative to the base.
#pragma once

#include "tesout/host_services.h"
#include "tesout/tes_api.h"

// Installs the substitute host on base_dir and selects the device in use
// ([plottersetup] "DeviceUsed", default 0). Returns 1 on success, 0 when the
// directory is unusable (nothing installed then).
TES_EXPORT int TesHostOpen(const char* base_dir);
// Uninstalls the substitute host and forgets its state.
TES_EXPORT void TesHostClose(void);

#ifdef __cplusplus
#include <string>
#include <vector>

// The substitute host's C++ interface for its programs: visible from
// libtesout_host.so, whose other functions stay inside it.
#pragma GCC visibility push(default)
namespace substitute {

// At most this many devices are installed, whatever NumberDevices says.
constexpr int kMaxDevices = 256;

// The base directory (absolute, no trailing '/'); empty when not open.
const std::string& BaseDir();
// <base>/tesmira5.ini.
std::string ApplicationIniPath();
// The number of installed devices: [plottersetup] "NumberDevices", 0 when
// negative, capped at kMaxDevices (a notice says so, once per value).
int InstalledDeviceCount();
// Path of device n's ini (absolute), empty when device n is not installed.
std::string DeviceIniPath(int device);
// Selects device n's ini for the device-ini services; false (selection
// unchanged) when the device is not installed.
bool SelectDevice(int device);
// Uses device n for the command that opened the host without storing the
// choice: selects its ini, and [plottersetup] "DeviceUsed" reads as n until
// the session stores a choice of its own (the Plotter Setup dialog's OK) or
// the host closes. False (nothing changed) when device n is not installed.
bool UseDeviceForCommand(int device);
// The device number of no device.
inline constexpr int kNoDevice = -1;
// The selected device (kNoDevice none) and its ini path (empty none).
int SelectedDevice();
const std::string& SelectedDeviceIniPath();
// False when the selected device's ini exists but is not read: not a
// regular file, larger than 4 MiB or unreadable (a notice says which).
bool SelectedDeviceIniUsable();
// What the host has to tell the user about its settings files since the
// last call ("<path>: is not a regular file", a capped device count), oldest
// first; each notice was also written to the debug log.
std::vector<std::string> TakeNotices();
// The device's name for GetDeviceName: [plottersetup] "DeviceName<n>", else
// the base name of its ini without the extension; empty when none selected.
std::string DeviceName();

// Warnings of GenericWarningDialog are silenced under their key in the
// application ini section [Warnings] (key=1): a silenced warning is not
// shown and returns its accepting answer.
bool IsWarningSilenced(const char* key);
// Sets or clears the silence of key; false when it cannot be stored.
bool SilenceWarning(const char* key, bool silenced);

// The host's main window (class "KelvaneWClass", the frame), the drawing
// view, a child window filling the frame's client area but for the status
// bar, and the status bar along the frame's top or bottom ([Status] "On
// Top"); null when not open. The frame is the container to give NCManager
// as its `view`: the manager's list window goes inside it, beside the
// shrunk drawing view.
HWND MainWindow();
HWND ViewWindow();
HWND StatusBarWindow();

// A program's own windows in the frame: a band across the frame's top,
// height pixels high (above the status bar when that is on top), and a
// window that takes the view's place (the view is hidden while it is
// there); null removes either, and the view comes back. The frame lays
// them out again at once and on every size.
void SetFrameBand(HWND band, int height);
void SetFrameContent(HWND content);
// A note the status bar shows after the library's last report ("" none).
void SetStatusNote(const char* note);
const std::string& StatusNote();

// What the host recorded of the library's calls, for the program and tests.
struct HostRecord {
  int hide_ui_count;     // Orrin_HideUI calls
  int show_ui_count;     // Orrin_ShowUI calls
  int windows_disabled;  // last Disable_Windows argument
  int status_code;       // last UpdateStatusBar call
  double status_value;
  int status_updates;    // UpdateStatusBar calls
  int modeless_count;    // dialogs registered with AdjModelessDialogParam
};
HostRecord Record();

// The table as installed, and a way to replace entries of it (the tesout
// program fills the job loop and the drawing services); returns
// SetHostServices' result. Only while the host is open.
TesHostServices InstalledTable();
int InstallTable(const TesHostServices& table);

}  // namespace substitute
#pragma GCC visibility pop
#endif

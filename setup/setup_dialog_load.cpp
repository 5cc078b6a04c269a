// Loading a device's settings into the Plotter Setup dialog, and the
// controls that follow the port location.
#include <algorithm>
#include <cstdio>

#include "host/host.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/window.h"
#include "resources/setupdlg.h"
#include "generic/device_settings.h"
#include "generic/scan_ints.h"
#include "setup/setup_dialog_state.h"

namespace {

using namespace resources;

// Stands in when "pagelimit" gives no number; it equals 10000 inches.
constexpr int32_t kNoPageLimit = 10000000;  // thousandths of an inch
constexpr int kPortWindowsDevice = 7;
constexpr int kPortFile = 6;
constexpr int kLastSerialPort = 3;

// Ties a [MoveControl] key to the check box that shows it.
struct SendOption {
  const char* key;
  int box;
};
constexpr SendOption kSendOptions[] = {
    {"Dwell", kSetupSendDwell},     {"ZSpeed", kSetupSendPlunge}, {"XYSpeed", kSetupSendFeed},
    {"WSpeed", kSetupSendSpindle}, {"Turret", kSetupSendTurret}, {"Thickness", kSetupSendThickness},
};

// A hidden control is disabled too, since hiding alone would leave its keyboard shortcut working.
void Show(HWND dialog, int id, bool shown) {
  HWND control = ui::GetDlgItem(dialog, id);
  ui::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
  ui::EnableWindow(control, shown);
}

bool HasText(const char* section, const char* key) {
  char text[201] = "";
  host::GetStringDevice(section, key, text, sizeof text);
  return text[0] != '\0';
}

void ShowLength(HWND dialog, int id, int32_t mils) {
  char text[64] = "";
  host::LongtoFloatString(mils, text, sizeof text);
  ui::SetDlgItemText(dialog, id, text);
}

void LoadLimits(HWND dialog) {
  SetupDialogState& s = SetupState();
  char text[201] = "";
  int32_t v[3] = {0, 0, 0};
  host::GetStringDevice("Setup", "DeviceLimits", text, sizeof text);
  ScanCommaInts(text, v, 3);
  s.depth = v[2];
  PageSetting page = ReadPageSetting();
  if (page.fields != 3 || !page.clean) {
    host::TMessageBox(dialog, "(*v*)Error Loading Page Size", "(*v*)Plotter Setup", MB_OK | MB_ICONINFORMATION);
  }
  if (page.fields >= 1) s.page_length = page.length;
  if (page.fields >= 2) s.page_width = page.width;
  if (page.fields >= 3) s.resolution = page.resolution;
  int32_t limits[2] = {kNoPageLimit, kNoPageLimit};
  text[0] = '\0';
  host::GetStringDevice("Setup", "pagelimit", text, sizeof text);
  ScanCommaInts(text, limits, 2);
  s.length_limit = limits[0];
  s.width_limit = limits[1];
  s.page_length = std::min(s.page_length, s.length_limit);
  s.page_width = std::min(s.page_width, s.width_limit);
  s.depth = std::min(s.depth, s.length_limit);
  ShowLength(dialog, kSetupPageLength, s.page_length);
  ShowLength(dialog, kSetupPageWidth, s.page_width);
  ShowLength(dialog, kSetupDepth, s.depth);
}

// Each key has three states: 0 disables the box, a positive value ticks it, and a negative value
// leaves it enabled but clear.
void ShowSendOptions(HWND dialog) {
  for (const SendOption& o : kSendOptions) {
    int v = host::GetIntDevice("MoveControl", o.key, 0);
    ui::EnableWindow(ui::GetDlgItem(dialog, o.box), v != 0);
    ui::CheckDlgButton(dialog, o.box, v > 0 ? 1 : 0);
  }
}

void ShowSpool(HWND dialog, int port) {
  SetupDialogState& s = SetupState();
  // Spooling is offered unless the device's "Spool" key is 0, and never for the Windows driver
  // port, index 7.
  bool spool = host::GetIntDevice("Setup", "Spool", 1) != 0 && port < kPortWindowsDevice;
  Show(dialog, kSetupSpool, spool);
  // The mode is reset in the record, not just hidden: going from port 0 to port 7 and back leaves
  // spooling off.
  if (!spool) s.head.spool_mode = 0;
  ui::CheckDlgButton(dialog, kSetupSpool, s.head.spool_mode != 0 ? 1 : 0);
  HWND remote = ui::GetDlgItem(dialog, kSetupRemoteSpool);
  // The remote box stays visible even where spooling is not offered; it is only disabled.
  ui::ShowWindow(remote, SW_SHOW);
  ui::EnableWindow(remote, s.head.spool_mode != 0);
  ui::CheckDlgButton(dialog, kSetupRemoteSpool, s.head.spool_mode == 2 ? 1 : 0);
}

}  // namespace

// Serves both loading and a change in the port list. It takes the port from the list, then sets
// the visibility and state of the dependent controls, so it can run repeatedly.
void ApplyPortControls(HWND dialog) {
  SetupDialogState& s = SetupState();
  int selected = static_cast<int>(ui::SendDlgItemMessage(dialog, kSetupPort, CB_GETCURSEL, 0, 0));
  // CB_GETCURSEL gives -1 without a selection; the port already in the record is then kept.
  if (selected >= 0) s.head.port = selected;
  int port = s.head.port;
  bool depth = host::GetIntDevice("Setup", "DeviceType", 0) > 3;
  for (int id : {kSetupDepth, kSetupDepthSpin, kSetupDepthLabel}) Show(dialog, id, depth);
  ShowSendOptions(dialog);
  // Ports 0 to 3 are the serial ones. The two query buttons need such a port and also a matching
  // [Interrogation] entry in the device ini.
  bool serial = port >= 0 && port <= kLastSerialPort;
  Show(dialog, kSetupGetPageSize, serial && HasText("Interrogation", "HardClip"));
  Show(dialog, kSetupPlotterId, serial && HasText("Interrogation", "PlotterID"));
  Show(dialog, kSetupSetPath, port == kPortFile);
  Show(dialog, kSetupDos, port >= 0 && port < kPortFile);
  ShowSpool(dialog, port);
}

// Refills the record and the controls from the selected device's ini. SelectDevice must have run
// for the listed device, because the reads below do not name one.
void LoadDeviceSettings(HWND dialog) {
  SetupDialogState& s = SetupState();
  HWND list = ui::GetDlgItem(dialog, kSetupDeviceList);
  int index = static_cast<int>(ui::SendDlgItemMessage(dialog, kSetupDeviceList, LB_GETCURSEL, 0, 0));
  if (index >= 0) ui::SetDlgItemText(dialog, kSetupSelectedDriver, ui::ListItemText(list, index).c_str());
  LoadLimits(dialog);
  LoadPlotHeadData(&s.head);
  // The row must be set before ApplyPortControls, which copies the selection back into the record.
  // CB_SETCURSEL sends no CBN_SELCHANGE, hence the direct call at the end.
  ui::SendDlgItemMessage(dialog, kSetupPort, CB_SETCURSEL, s.head.port, 0);
  ui::CheckRadioButton(dialog, kSetupEndNextDrawing, kSetupEndOrigin, s.head.end_point);
  ui::CheckRadioButton(dialog, kSetupOriginUpperLeft, kSetupOriginLowerLeft, s.head.origin);
  Show(dialog, kSetupNotes, HasText("Setup", "notes"));
  ui::CheckDlgButton(dialog, kSetupDos, host::GetIntDevice("Port Setup", "Use DOS Device", 0) != 0 ? 1 : 0);
  // The picker starts in its first mode for every device loaded, and the radio group is set to
  // match.
  s.picker_mode = kSetupPickerMode;
  ui::CheckRadioButton(dialog, kSetupPickerMode, kSetupPickerMode + 2, kSetupPickerMode);
  ApplyPortControls(dialog);
}

// Called for its effect on the host: asking for a device's ini path makes it the one that later
// device reads and writes use. The path itself is dropped.
void SelectDevice(int device) {
  char path[260];
  host::GGetPathDeviceInI(path, sizeof path, device);
}

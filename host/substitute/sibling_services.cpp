// The services of the host's sibling libraries: status bar, interface
// hiding, the shared warning dialog, and the host's reinstall notice.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/substitute/host_state.h"
#include "host/substitute/status_bar.h"
#include "host/substitute/substitute_host.h"
#include "host/substitute/translation.h"
#include "platform/ui/message_box.h"

namespace substitute {
namespace {

// The status bar is a record of the last value (for the program and tests)
// and a line of the debug log.
void UpdateStatusBar(int code, double value) {
  HostState& state = State();
  state.status_code = code;
  state.status_value = value;
  ++state.status_updates;
  StatusBarChanged();
  const char* debug = std::getenv("TESOUT_DEBUG");
  if (debug != nullptr && std::strcmp(debug, "1") == 0) {
    std::fprintf(stderr, "<<< status bar %d: %g >>>\r\n", code, value);
  }
}

void Orrin_HideUI() { ++State().hide_ui_count; }
void Orrin_ShowUI() { ++State().show_ui_count; }

// flag 1 asks a question (Yes/No: No is declined, 2); any other flag shows
// a notice (OK, 1). A warning silenced under key is not shown and returns 1.
int GenericWarningDialog(const char* text, const char* caption, int reserved1, int flag, const char* key,
                         int reserved2) {
  if (IsWarningSilenced(key)) return 1;
  std::string shown = Translate(text);
  std::string title = Translate(caption);
  if (flag == 1) {
    int answer = ui::MessageBox(State().main_window, shown.c_str(), title.c_str(), MB_YESNO | MB_ICONWARNING);
    return answer == IDYES ? 1 : 2;
  }
  ui::MessageBox(State().main_window, shown.c_str(), title.c_str(), MB_OK | MB_ICONWARNING);
  return 1;
}

// The device's ini lacks what a driver installation writes.
void WarnToReInstallDriver(int device) {
  std::string path = DeviceIniPath(device);
  std::string text = Translate("(*v*)The settings of device %d are incomplete. Please install its driver again.");
  char message[512];
  // Translate() only hands back a text with the source's one int conversion.
  std::snprintf(message, sizeof message, text.c_str(), device);
  std::string shown = path.empty() ? std::string(message) : std::string(message) + "\n" + path;
  ui::MessageBox(State().main_window, shown.c_str(), "Tesmira", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

bool IsWarningSilenced(const char* key) {
  if (key == nullptr || *key == '\0' || !State().open) return false;
  return ApplicationIni().GetInt("Warnings", key, 0) != 0;
}

bool SilenceWarning(const char* key, bool silenced) {
  if (key == nullptr || *key == '\0' || !State().open) return false;
  return ApplicationIni().WriteInt("Warnings", key, silenced ? 1 : 0);
}

void FillSiblingServices(TesHostServices& table) {
  table.UpdateStatusBar = UpdateStatusBar;
  table.Orrin_HideUI = Orrin_HideUI;
  table.Orrin_ShowUI = Orrin_ShowUI;
  table.GenericWarningDialog = GenericWarningDialog;
  table.WarnToReInstallDriver = WarnToReInstallDriver;
}

}  // namespace substitute

// The substitute host's module-wide state between TesHostOpen and
// TesHostClose, and the pieces of the service table each file fills.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tesout/host_services.h"
#include "host/substitute/host_profile.h"
#include "host/substitute/substitute_host.h"

namespace substitute {

struct HostState {
  bool open = false;
  std::string base_dir;              // absolute, no trailing '/'
  int selected_device = kNoDevice;   // device whose ini the device-ini calls use
  std::string device_ini_path;       // that ini's path, empty when none
  int command_device = kNoDevice;    // UseDeviceForCommand's device
  HWND main_window = nullptr;        // top-level window of class "KelvaneWClass"
  HWND view_window = nullptr;        // the drawing view
  HWND status_bar = nullptr;         // the frame's status bar
  std::vector<HWND> pushed_views;    // PushHandles stack
  std::vector<std::pair<std::string, HWND>> modeless;  // AdjModelessDialogParam registrations
  int hide_ui_count = 0;
  int show_ui_count = 0;
  int windows_disabled = 0;          // last Disable_Windows argument
  int status_code = 0;               // last UpdateStatusBar call
  double status_value = 0.0;
  int status_updates = 0;
  int capped_device_count = 0;       // NumberDevices value last noticed as over the cap
  TesHostServices table{};           // as installed
};

HostState& State();

// The application ini, <base>/tesmira5.ini.
HostProfile ApplicationIni();
// The selected device's ini, when one is selected.
std::optional<HostProfile> DeviceIni();

// Each fills its group of entries of the table.
void FillSettingsServices(TesHostServices& table);
void FillUnitServices(TesHostServices& table);
void FillTranslationServices(TesHostServices& table);
void FillWindowServices(TesHostServices& table);
void FillSiblingServices(TesHostServices& table);
void FillDrawingServices(TesHostServices& table);

// Creates the host's windows at open; destroys them at close.
void CreateHostWindows();
void DestroyHostWindows();

}  // namespace substitute

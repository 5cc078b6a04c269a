// The Plotter Setup dialog's state, shared by its files (one dialog at a time).
#pragma once

#include <cstdint>

#include "platform/ui/ui_types.h"
#include "transport/plot_head_data.h"

struct SetupDialogState {
  int device = 0;               // the selected device
  int32_t page_length = 0;      // thousandths of an inch
  int32_t page_width = 0;       // thousandths of an inch
  int32_t resolution = 0;       // device steps per inch
  int32_t depth = 0;            // thousandths of an inch
  int32_t length_limit = 0;     // thousandths of an inch
  int32_t width_limit = 0;      // thousandths of an inch
  PlotHeadData head{};
  int picker_position = 0;      // 1..9, 0 before a choice
  int picker_orientation = 0;   // 0 right, 1 up, 2 left, 3 down
  int picker_button = 0;        // the current picker button
  int picker_mode = 0;          // 1043..1045
  int32_t* device_out = nullptr;
};
SetupDialogState& SetupState();

// Selects device n's ini for the device-ini services.
void SelectDevice(int device);
// Loading the selected device's settings into the dialog.
void LoadDeviceSettings(HWND dialog);
// Shows and sets the controls that depend on the port location.
void ApplyPortControls(HWND dialog);
// OK: reads, bounds and stores. Returns false (and stays) when a length was
// beyond the page limits: the corrected values are shown.
bool StoreSetup(HWND dialog);
// The material position picker's commands and drawing.
void PickerCommand(HWND dialog, int id);
void PickerDraw(HWND dialog, const DRAWITEMSTRUCT* item);

// The checks of a device's settings when its driver loads (DEV_Load): values
// outside their sane range refuse the load, and command templates that the
// checked formatter would refuse are reported once, so a faulty device ini
// never silently produces a job with commands missing.
#pragma once

#include "tesout/tes_api.h"
#include "tesout/programs.h"
#include <cstddef>
#include <string>
#include <vector>

// Checks every ranged setting of the table (generic/device_setting_table.h)
// in the device ini; the loader has read the shared settings
// (generic/device_settings.h) first.
// Returns false, after one message box per value naming the key and the
// value, when any is out of range: the load is refused.
bool AcceptDeviceSettings();

// One faulty template: where it is and what the formatter finds.
struct DeviceTemplateFault {
  std::string section;
  std::string key;
  std::string what;
  std::size_t offset = 0;
};

// Checks every command template of the device ini ([Generic], Tool1 …
// Tool4, the pause keys, the commands of V1 … V12) against the values the
// driver expands it with. Faults whose conversions would produce nothing are
// returned, and shown as a notification box (ReportMessage type 4) unless the
// same faults were already shown for the same device.
std::size_t CheckDeviceTemplates();

// The faults of the device as last loaded (0 before any load).
std::size_t DeviceTemplateFaults();

// Every faulty template of the device ini now.
void FindDeviceTemplateFaults(std::vector<DeviceTemplateFault>* faults);

// The device's numeric settings that several subsystems share, each read by
// one reader with one meaning. The values are filled when the driver loads
// (DEV_Load), again at each DEV_Initial (ReadGenericSetup) and when the
// transform loads its limits (SetPlotResol), as each of those reads the
// device ini anew; the readers below are the only place these keys are
// parsed. The keys, types, defaults, sane ranges and units of every device
// setting are listed in generic/device_setting_table.h.
#pragma once

#include "tesout/tes_api.h"
#include "tesout/programs.h"

#include <cstdint>

// [Setup] "page": "length,width,resolution", three whole numbers.
struct PageSetting {
  int32_t length = 0;      // page length, thousandths of an inch
  int32_t width = 0;       // page width, thousandths of an inch
  int32_t resolution = 0;  // plotter resolution, plotter units per inch
  int fields = 0;          // how many of the three, from the first, are whole numbers (0…3)
  bool clean = false;      // the text holds those numbers and nothing else
};

// [Setup] "MaxVector" and "MaxUpVector" as stored: a text holding an
// integer in plotter units per axis; 0 (also a missing key) means "not set".
// What "not set" does depends on the user: see SplitLimits and
// PenUpMergeLimit.
struct VectorLimits {
  int32_t maxVector = 0;
  int32_t maxUpVector = 0;
};

struct DeviceSettings {
  PageSetting page;
  VectorLimits vectors;
};

// Reads a number of the table of device settings (generic/device_setting_table.h):
// the key's leading number, or the table's default when the key is missing
// or empty. The key must be in the table with a numeric default; otherwise a
// debug line is written and 0 is the default.
int ReadDeviceInt(const char* section, const char* key);
// The same with the default given: for keys whose default depends on
// another setting (ZRes, a tool section's SwapAxis).
int ReadDeviceInt(const char* section, const char* key, int fallback);

// Parses a "page" text strictly (base/setting_numbers.h: "1.016e3" is not a
// resolution); the fields from the first that is not a whole number keep 0.
// The one reader of the key: the driver, the dialogs and GetDriverSpecs
// take the page from here.
PageSetting ParsePageText(const char* text);

// Reads [Setup] "page" of the device ini now.
PageSetting ReadPageSetting();

// Reads [Setup] "MaxVector" and "MaxUpVector" of the device ini now.
VectorLimits ReadVectorLimits();

// Reads every value of DeviceSettings from the device ini into the loaded
// copy and returns it.
const DeviceSettings& ReadDeviceSettings();

// The values as last read (zero before the first read).
const DeviceSettings& LoadedDeviceSettings();

// The transform's split limits (plotter units per axis): a cutting move
// longer than maxVector on an axis, or a lifted move longer than maxUpVector,
// is sent in pieces. "Not set" means no limit for MaxVector (2147483647) and
// the MaxVector limit for MaxUpVector.
struct SplitLimitPair {
  int32_t cut;
  int32_t lifted;
};
SplitLimitPair SplitLimits(const VectorLimits& v);

// The pen-up buffer's merge limit (plotter units per axis): MaxUpVector when
// set, else MaxVector; 0 merges nothing (every pen-up move is sent on its
// own, one move late).
int32_t PenUpMergeLimit(const VectorLimits& v);

// The device's settings that several subsystems share, each read by one
// reader with one meaning, as one value (DeviceSettings). The values are
// filled first thing when the driver loads (DEV_Load), again at each
// DEV_Initial (ReadGenericSetup) and when the transform loads its limits
// (SetPlotResol), as each of those reads the device ini anew; the readers
// below are the only place these keys are read, and the subsystems take the
// values from LoadedDeviceSettings(). The keys, types, defaults, sane ranges and units of every device
// setting are listed in generic/device_setting_table.h.
#pragma once

#include "tesout/tes_api.h"
#include "tesout/programs.h"

#include <cstdint>
#include <optional>
#include <string>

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

// [Generic] "PrelineStart" and "PrelineIncrement": the numbers of the
// PreLine labels, as stored (the generic driver treats a negative value
// as 1).
struct LineNumbering {
  int32_t start = 1;
  int32_t increment = 1;
};

// [Setup] switches of a job's start.
struct JobStartSettings {
  int32_t jog_z = 0;                   // "JOGZ": the jog dialog at every job start
  int32_t need_tool_up_at_start = -1;  // "NeedToolUpAtStart": 0 the tool starts up, 1 down, else as ZMoveUpDn says
  int32_t move_control = 1;            // "MoveControl": not 0 sends the move-control variables at the start
  std::string kdx_file;                // "KDXfile": the file StartJob is formatted with ("" for none)
};

struct DeviceSettings {
  bool named = false;        // [Setup] "plottername" is there: without it the driver does not load
  std::string plotter_name;  // its text, the device's name in messages
  int32_t send_double = 0;   // [Setup] "SendDouble": not 0 for the double coordinate variant
  int32_t generic = 0;       // [Setup] "Generic": not 0 when the generic driver serves the device
  int32_t dimension_mode = 0;  // [Setup] "DimensionMode": 3-D moves as a pen-down move and a depth change
  PageSetting page;
  // [Setup] "ZRes", Z units per inch, when the device ini gives it (its
  // readers default it to the plotter resolution).
  std::optional<int32_t> z_res;
  VectorLimits vectors;
  LineNumbering lines;
  JobStartSettings start;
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

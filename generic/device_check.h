// The device ini checker: checks one device ini against the library's table of
// device settings, as file:line messages. It lists every key the library
// reads with its value, keys no part of the library reads (likely typos,
// with the nearest known key), values outside their sane range, and command
// templates whose conversions the checked formatter would refuse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tesout/tes_api.h"
#include "tesout/programs.h"

struct DeviceCheckReport {
  std::vector<std::string> lines;  // "path:line: ..." in file order, then what is missing
  int keys = 0;                    // keys the library reads
  int errors = 0;                  // values out of range, refused templates, a missing plottername
  int warnings = 0;                // unknown or repeated keys, converted values, cut templates
};

// Checks the text of a device ini; `path` names it in the messages.
DeviceCheckReport CheckDeviceIniText(const std::string& path, const std::string& text);

